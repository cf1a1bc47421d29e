/*
 * Lets the player earn hints by watching adverts and shows how many are held. InitData and the
 * reward callback both refresh the number through ShowBalance, which reads the shared user record.
 * Update polls advert availability every few seconds and sets the button to match.
 */
#include "ui/ShopPanel.h"

#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"

#include <string>

ML_REGISTER_COMPONENT(ShopPanel, PanelBase);

namespace {
constexpr float kAvailabilityCheck = 5.0f;
}

void ShopPanel::Reflect(eng::Fields<ShopPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("watchAdsBtn", &ShopPanel::watchAdsBtn);
    f.Add("closeBtn", &ShopPanel::closeBtn);
    f.Add("hintCountText", &ShopPanel::hintCountText);
}

void ShopPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
    // Bound once whatever the availability now, so a press after the button becomes
    // interactable runs exactly one advert.
    if (eng::Button* b = watchAdsBtn.Get()) {
        b->onClick.AddListener([this] { onWatchAds(); });
        b->interactable = AdsManager::isRewardVideoAvaiable();
    }
}

void ShopPanel::InitData(const ParamDatas&) {
    ShowBalance();
}

void ShopPanel::ShowBalance() {
    if (eng::Text* t = hintCountText.Get())
        t->text = std::to_string(StaticData::userData.hintCount);
}

void ShopPanel::onWatchAds() {
    // The advert may outlast the panel, so only the refresh of the text depends on it: the hint is
    // added and saved first, whether or not the panel still exists.
    eng::Ref<ShopPanel> self(this);
    AdsManager::ShowRewardVideo([self] {
        StaticData::userData.AddHints(1);
        UserData::SaveUserData(StaticData::userData);
        if (ShopPanel* p = self.Get())
            p->ShowBalance();
    });
}

void ShopPanel::Update() {
    checkTime += eng::Time::deltaTime;
    if (checkTime < kAvailabilityCheck)
        return;
    // Starts a new interval from zero; frames in between return early, so the advert service is
    // not queried every frame.
    checkTime = 0;
    if (eng::Button* b = watchAdsBtn.Get())
        b->interactable = AdsManager::isRewardVideoAvaiable();
}
