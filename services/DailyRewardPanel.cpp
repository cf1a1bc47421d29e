/*
 * Paints the daily-reward panel from the state DailyRewardManager reports and sends its button
 * presses to that manager or to an advert. UpdateUI is the single place that repaints: it records
 * the clock outcome and available day it saw, gives the tiles their states, then sets the buttons,
 * hint count and status text. Claims are asynchronous, and their callbacks lead back to UpdateUI.
 * Update compares the recorded pair with fresh values each frame, so the panel also follows
 * changes that no button caused.
 */
#include "services/DailyRewardPanel.h"

#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/DailyRewardManager.h"
#include "services/DailyRewardUI.h"

#include <string>

ML_REGISTER_COMPONENT(DailyRewardPanel, PanelBase);

namespace {
constexpr float kWatchCheckSeconds = 5.0f;
}

void DailyRewardPanel::Reflect(eng::Fields<DailyRewardPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("claimBtn", &DailyRewardPanel::claimBtn);
    f.Add("watchAdsBtn", &DailyRewardPanel::watchAdsBtn);
    f.Add("closeBtn", &DailyRewardPanel::closeBtn);
    f.Add("lstDaily", &DailyRewardPanel::lstDaily);
    f.Add("hintCountText", &DailyRewardPanel::hintCountText);
    f.Add("statusText", &DailyRewardPanel::statusText);
    f.Add("retryBtn", &DailyRewardPanel::retryBtn);
}

int DailyRewardPanel::ClockOutcome() {
    // Ready is tested first, so a known time counts as 1 whatever the failure flag says. A failure
    // with a new fetch already running counts as 0, which makes the panel show "on its way" during
    // a retry.
    if (DailyRewardManager::IsClockReady())
        return 1;
    return DailyRewardManager::IsClockFailed() && !DailyRewardManager::IsClockFetching() ? 2 : 0;
}

bool DailyRewardPanel::CanClaim() {
    return DailyRewardManager::CanClaimNow();
}

void DailyRewardPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = claimBtn.Get())
        b->onClick.AddListener([this] { OnClaim(); });
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
    if (eng::Button* b = retryBtn.Get())
        b->onClick.AddListener([this] {
            DailyRewardManager::FetchClockAgain();
            UpdateUI();
        });
    // One handler for the panel's life, so a press runs exactly one advert.
    if (eng::Button* b = watchAdsBtn.Get())
        b->onClick.AddListener([this] { OnWatchAds(); });
    // Gives the watch button a correct state before Start runs the first full repaint.
    CheckWatchButton();
}

void DailyRewardPanel::Start() {
    UpdateUI();
}

void DailyRewardPanel::InitData(const ParamDatas&) {
    // Each showing: the time may have become known (or failed) since the panel first started.
    UpdateUI();
}

void DailyRewardPanel::CheckWatchButton() {
    // A video is offered only when it pays: a reward is waiting to be claimed.
    if (eng::Button* b = watchAdsBtn.Get())
        b->interactable = AdsManager::isRewardVideoAvaiable() && CanClaim();
}

void DailyRewardPanel::UpdateUI() {
    // Both snapshots are taken before anything is painted. Update repaints while they differ from
    // the live values, so leaving one stale here would repaint the panel every frame.
    clockSeen_ = ClockOutcome();
    availableSeen_ = DailyRewardManager::CheckAvailableReward();
    // Before the time is known no day is offered: the check ran on an unset clock.
    int available = clockSeen_ == 1 ? availableSeen_ : 0;
    int last = DailyRewardManager::GetLastReward();
    bool any = false;
    for (auto& ref : lstDaily) {
        DailyRewardUI* tile = ref.Get();
        if (!tile)
            continue;
        // The available day is tested before the last claimed one. With last = 2 and available =
        // 3, tiles 1 and 2 become CLAIMED, tile 3 UNCLAIMED_AVAILABLE and tile 4 onwards
        // UNCLAIMED_UNAVAILABLE.
        if (tile->day == available) {
            tile->state = DailyRewardUI::RewardState::UNCLAIMED_AVAILABLE;
            any = true;
        } else if (last < tile->day) {
            tile->state = DailyRewardUI::RewardState::UNCLAIMED_UNAVAILABLE;
        } else {
            tile->state = DailyRewardUI::RewardState::CLAIMED;
        }
        tile->Refresh();
    }
    // `any` stays false when no tile carries the available day, so the claim button is enabled
    // only if the panel can show what is being claimed.
    if (eng::Button* b = claimBtn.Get())
        b->interactable = any && DailyRewardManager::IsClockReady();
    CheckWatchButton();
    if (eng::Text* t = hintCountText.Get())
        t->text = "x" + std::to_string(StaticData::userData.hintCount);
    bool failed = clockSeen_ == 2;
    if (eng::Localize* s = statusText.Get()) {
        s->gameObject->SetActive(clockSeen_ != 1);
        if (clockSeen_ != 1)
            s->SetTerm(failed ? "DailyReward_NoTime" : "DailyReward_Fetching");
    }
    // The claim button is hidden only when a retry button is bound to take its place; without one
    // it stays visible after a failure.
    if (eng::Button* r = retryBtn.Get()) {
        r->gameObject->SetActive(failed);
        if (eng::Button* c = claimBtn.Get())
            c->gameObject->SetActive(!failed);
    }
}

void DailyRewardPanel::OnClaim() {
    // The callback holds a Ref and tests it before use, because the panel may be gone by the time
    // the claim answers.
    eng::Ref<DailyRewardPanel> self(this);
    DailyRewardManager::onGetPrize(false, [self] {
        if (self)
            self->UpdateUI();
    });
}

void DailyRewardPanel::OnWatchAds() {
    eng::Ref<DailyRewardPanel> self(this);
    AdsManager::ShowRewardVideo([self] {
        DailyRewardPanel* p = self.Get();
        if (!p)
            return;
        // Set before the claim is made. It ends the timed check in Update, while UpdateUI still
        // refreshes the watch button.
        p->claimAds = true;
        DailyRewardManager::onGetPrize(true, [self] {
            if (self)
                self->UpdateUI();
        });
    });
}

// clockSeen_ starts at -1, so no repaint is triggered from here until UpdateUI has run once.
void DailyRewardPanel::Update() {
    // The world time came in (or failed), or a new day began while the panel is open.
    if (clockSeen_ >= 0 &&
        (clockSeen_ != ClockOutcome() || availableSeen_ != DailyRewardManager::CheckAvailableReward()))
        UpdateUI();
    if (claimAds)
        return;
    checkTime += eng::Time::deltaTime;
    if (checkTime < kWatchCheckSeconds)
        return;
    checkTime = 0;
    CheckWatchButton();
}
