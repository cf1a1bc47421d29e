/*
 * Decides which day's reward can be claimed and records claims in stored preferences. CheckRewards
 * derives the available and last claimed day from those records and the base class's `now`; it
 * runs when the clock becomes ready, whenever the day may have changed, and at the end of a claim.
 * ClaimPrize writes the new records, notifies the listener and then recomputes, so the fields
 * follow what is stored.
 */
#include "services/DailyRewards.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Preferences.h"

#include <cstdlib>

ML_REGISTER_COMPONENT(DailyRewards, DailyRewardsCore);

DailyRewards::DailyRewards() {
    // A week of hints unless the scene sets its own list.
    for (int amount : {1, 1, 2, 1, 2, 2, 3}) {
        Reward r;
        r.unit = "Hint";
        r.reward = amount;
        rewards.push_back(r);
    }
}

void DailyRewards::Reflect(eng::Fields<DailyRewards>& f) {
    f.Inherit<DailyRewardsCore>();
    f.Add("rewards", &DailyRewards::rewards);
    f.Add("keepOpen", &DailyRewards::keepOpen);
    f.Add("resetPrize", &DailyRewards::resetPrize);
}

std::string DailyRewards::Key(const std::string& name) const {
    return instanceId == 0 ? name : name + "_" + std::to_string(instanceId);
}

void DailyRewards::OnClockReady() {
    // The order matters: CheckRewards adds debugTime to `now`, and the base call raises
    // onInitialize, whose listeners should find the available day already computed.
    debugTime = eng::Preferences::GetInt(Key("DebugTime"), 0);
    CheckRewards();
    DailyRewardsCore::OnClockReady();
}

void DailyRewards::OnDayMayHaveChanged() {
    CheckRewards();
}

void DailyRewards::CheckRewards() {
    std::string stored = eng::Preferences::GetString(Key("LastRewardTime"), "");
    lastReward = eng::Preferences::GetInt(Key("LastReward"), 0);
    if (stored.empty()) {
        availableReward = 1;
        return;
    }
    std::optional<DateTime> parsed = DateTime::ParseExact(stored, "O");
    // CheckRewards runs about once a second while the game is open, so the damaged text is
    // remembered and the same one is logged once rather than on every pass.
    if (!parsed) {
        // A damaged claim time cannot be trusted either way: the cycle starts again.
        if (stored != reportedDamage_)
            eng::Log::Error("Daily rewards: the stored claim time \"", stored, "\" cannot be read");
        reportedDamage_ = stored;
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *parsed;
    std::int64_t elapsed = now.AddHours(debugTime).ticks - lastRewardTime.ticks;
    // Whole 24-hour periods either way: a claim time in the future counts as elapsed time too.
    std::int64_t days = std::llabs(elapsed) / DateTime::kTicksPerDay;
    // Periods are counted from the moment of the claim, not from midnight: 23 hours after it days
    // is 0 and nothing is available, while 24 to just under 48 hours gives 1.
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // With seven rewards and lastReward 7 the cycle wraps to day 1, and lastReward becomes 0
        // so that no day counts as claimed. The >= also covers a list that is now shorter than the
        // stored day.
        if (lastReward >= static_cast<int>(rewards.size())) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
        }
    } else if (resetPrize) {
        availableReward = 1;
        lastReward = 0;
    }
}

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        eng::Log::Error("Daily rewards: there is no reward for day ", day);
        return {};
    }
    return rewards[day - 1];
}

void DailyRewards::ClaimPrize(bool ads) {
    if (!isInitialized) {
        // Claiming on the unset time would store year 1 as the claim time.
        eng::Log::Warning("Daily rewards: the claim waits until the time is known");
        return;
    }
    if (availableReward == 0) {
        eng::Log::Error("Error! The player is trying to claim the same reward twice.");
    } else if (availableReward > 0) {
        Reward r = GetReward(availableReward);
        eng::Log::Debug("ID ", instanceId, " Reward [", r.reward, " ", r.unit, "] Claimed!");
        // The records are written before the listener is called, and availableReward keeps the
        // claimed day until CheckRewards below. That recheck finds no elapsed period and sets it
        // to 0.
        eng::Preferences::SetInt(Key("LastReward"), availableReward);
        eng::Preferences::SetString(Key("LastRewardTime"), now.AddHours(debugTime).ToRoundTrip());
        eng::Preferences::SetInt(Key("DebugTime"), debugTime);
        if (onClaimPrize)
            onClaimPrize(availableReward, ads);
    }
    CheckRewards();
}
