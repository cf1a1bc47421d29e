#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/HomeAction.h"
#include "ui/OnOffButton.h"

namespace eng {
class Animator;
class Button;
class Localize;
} // namespace eng
class AnimSP;

/// The home screen (not a panel; the panel manager shows and hides its root). Leaving it plays
/// its "hide" animation first and opens the chosen screen when that ends. Once every level is won
/// its showing switches random mode on and the play button offers a random level.
class Home : public eng::Component {
public:
    /// Play button's level line; parameter "LEVEL_INDEX".
    eng::Ref<eng::Localize> levelTextParams;
    eng::Ref<eng::Button> startGameBtn;
    eng::Ref<eng::Button> selectLevelBtn;
    eng::Ref<eng::Button> storeBtn;
    /// The on picture marks a reward waiting.
    OnOffButton dailyRewardBtn;
    eng::Ref<eng::Button> iqPackBtn;
    eng::Ref<eng::Button> iqPackBtn2;
    eng::Ref<eng::Button> iqPackBtn3;
    eng::Ref<eng::Button> settingBtn;
    /// Taken from this object when the component starts.
    eng::Ref<eng::Animator> animator;
    eng::Ref<AnimSP> animSP;
    /// The random level the play button starts in random mode.
    int32_t randomLv = 1;

    void OnHomeAction(HomeAction action);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    /// The badge follows the time's arrival, claims and the next day.
    void Update() override;
    static void Reflect(eng::Fields<Home>& f);

private:
    /// "hide", then `then` once the animation has ended.
    void HideThen(std::function<void()> then);
    void RefreshDailyReward();
    int badgeShown_ = -1; ///< what the badge last showed: -1 not yet, 0 off, 1 on
};
