#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

#include <vector>

namespace eng {
class Button;
class Text;
class Localize;
} // namespace eng
class DailyRewardUI;

/// The daily-reward panel: one tile per day, a claim button, a watch-video button that doubles
/// the claim, and the hint balance. Claims wait for the world time: while it is on its way the
/// status text says so; when every time service failed it says that too and a retry button (in
/// the claim button's place) asks the services again.
class DailyRewardPanel : public PanelBase {
public:
    eng::Ref<eng::Button> claimBtn;
    eng::Ref<eng::Button> watchAdsBtn;
    eng::Ref<eng::Button> closeBtn;
    std::vector<eng::Ref<DailyRewardUI>> lstDaily;
    /// Scaled seconds since the watch button was last checked.
    float checkTime = 0;
    eng::Ref<eng::Text> hintCountText;
    /// A reward has been claimed through a video: the watch button is no longer polled.
    bool claimAds = false;
    /// Says why nothing can be claimed yet ("DailyReward_Fetching", "DailyReward_NoTime"); hidden
    /// once the time is known.
    eng::Ref<eng::Localize> statusText;
    /// Shown instead of the claim button after a failure: fetches the time again.
    eng::Ref<eng::Button> retryBtn;

    /// Tiles, buttons and hint count from the current daily-reward state.
    void UpdateUI();
    /// Something can be claimed now: a day is available and the time is known.
    static bool CanClaim();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(eng::Fields<DailyRewardPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    void OnClaim();
    void OnWatchAds();
    void CheckWatchButton();

    /// Clock outcome and day seen by the last UpdateUI (outcome: 0 on its way, 1 known, 2 failed).
    int clockSeen_ = -1;
    int availableSeen_ = -1;
    static int ClockOutcome();
};
