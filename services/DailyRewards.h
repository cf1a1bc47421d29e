#pragma once

#include "services/DailyRewardsCore.h"
#include "services/Reward.h"

#include <functional>
#include <string>
#include <vector>

/// Once per 24-hour period one reward of `rewards` can be claimed; consecutive periods walk the
/// list day by day and start again after its last day, and (with `resetPrize`) a gap of two or
/// more periods starts again from day 1. The state lives in three stored preferences only.
class DailyRewards : public DailyRewardsCore {
public:
    DailyRewards();

    /// One reward per day, in order; the cycle length.
    std::vector<Reward> rewards;
    DateTime lastRewardTime;
    /// The day (1-based) that can be claimed now; 0 when nothing can be claimed.
    int availableReward = 0;
    /// The day last claimed, 0 for none.
    int lastReward = 0;
    bool keepOpen = true;
    /// A missed period restarts the cycle.
    bool resetPrize = true;
    /// Raised by a claim: (day, claimed through a video).
    std::function<void(int, bool)> onClaimPrize;
    /// Whole hours added to `now` in every computation (stored under "DebugTime").
    int debugTime = 0;

    /// Recomputes availableReward and lastReward from the stored state and `now`.
    void CheckRewards();
    /// Claims availableReward. Refused until the clock is known.
    void ClaimPrize(bool ads);
    /// Element day - 1 of `rewards`; an empty reward (logged) out of range.
    Reward GetReward(int day) const;

    /// A stored key for this instance: the name, or "{name}_{instanceId}" for ids other than 0.
    std::string Key(const std::string& name) const;

    static void Reflect(eng::Fields<DailyRewards>& f);

protected:
    void OnClockReady() override;
    void OnDayMayHaveChanged() override;

private:
    std::string reportedDamage_; ///< the damaged claim time already logged
};
