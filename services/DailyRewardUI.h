#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Localize;
}

/// One day's tile of the daily-reward panel.
class DailyRewardUI : public eng::Component {
public:
    enum class RewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    /// The tile's text; its parameter "DAY_INDEX" is set to `day`.
    eng::Ref<eng::Localize> dayParams;
    eng::Ref<eng::GameObject> activeObj;
    eng::Ref<eng::GameObject> deactiveObj;
    eng::Ref<eng::GameObject> doneObj;
    /// 1-based day of the cycle this tile shows.
    int day = 1;
    RewardState state = RewardState::UNCLAIMED_UNAVAILABLE;

    /// Shows the objects of `state`.
    void Refresh();

    void Awake() override;
    static void Reflect(eng::Fields<DailyRewardUI>& f);
};

template <> struct eng::EnumNames<DailyRewardUI::RewardState> {
    static constexpr std::pair<const char*, DailyRewardUI::RewardState> names[] = {
        {"UNCLAIMED_AVAILABLE", DailyRewardUI::RewardState::UNCLAIMED_AVAILABLE},
        {"UNCLAIMED_UNAVAILABLE", DailyRewardUI::RewardState::UNCLAIMED_UNAVAILABLE},
        {"CLAIMED", DailyRewardUI::RewardState::CLAIMED},
    };
};
