#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

class DailyRewards;

/// Turns daily-reward claims into hints on the player record. One instance, on the object of the
/// DailyRewards it serves; the static calls are safe (logged) before it exists.
class DailyRewardManager : public eng::Component {
public:
    static inline DailyRewardManager* instance = nullptr;

    eng::Ref<DailyRewards> dailyRewards;
    /// Runs after a claim has been paid.
    std::function<void()> _callback;

    /// The day that can be claimed now, 0 for none.
    static int CheckAvailableReward();
    static int GetLastReward();
    /// Stores `callback`, then claims (doubled when `ads`).
    static void onGetPrize(bool ads, std::function<void()> callback);
    /// The clock is known, so a claim can be made.
    static bool IsClockReady();
    /// A reward can be claimed now: a day is available and the clock is known.
    static bool CanClaimNow();
    /// The world time is being fetched (first time, retry or refresh).
    static bool IsClockFetching();
    /// Asks the time services again.
    static void FetchClockAgain();
    /// Every time service failed.
    static bool IsClockFailed();
    /// The rewards core, or null.
    static DailyRewards* Rewards();

    /// Adds the day's hints (twice with `claimAds`), saves the record, checks again, calls back.
    void OnClaimPrize(int day, bool claimAds);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
