/*
 * Trades a rewarded video for the hint of the running level. A press starts the video only while a
 * level is being played, and the reward callback marks the hint used, closes the panel and reveals
 * the hint.
 */
#include "ui/OverHintPanel.h"

#include "core/LevelManager.h"
#include "core/LevelMapBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "services/AdsManager.h"
#include "ui/GamePanel.h"

ML_REGISTER_COMPONENT(OverHintPanel, PanelBase);

void OverHintPanel::Reflect(eng::Fields<OverHintPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("closeBtn", &OverHintPanel::closeBtn);
    f.Add("watchAdsBtn", &OverHintPanel::watchAdsBtn);
}

void OverHintPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
    if (eng::Button* b = watchAdsBtn.Get())
        b->onClick.AddListener([this] { OnWatchAds(); });
}

void OverHintPanel::OnBack() {
    ShowPanel(false, {});
}

void OverHintPanel::OnWatchAds() {
    LevelMapBase* level = LevelManager::GetInstance()->GetPlayLevel();
    if (!level || level->gameState != GameState::Playing)
        return;
    // The callback may run after the level or the panel is gone, so it holds references and
    // resolves them then instead of keeping raw pointers.
    eng::Ref<LevelMapBase> target(level);
    eng::Ref<OverHintPanel> self(this);
    AdsManager::ShowRewardVideo([target, self] {
        LevelMapBase* l = target.Get();
        if (!l)
            return;
        l->SetUsedHint(true);
        // A missing panel skips only the closing; the hint is still revealed.
        if (OverHintPanel* p = self.Get())
            p->ShowPanel(false, {});
        GamePanel::RevealHint(l);
    });
}
