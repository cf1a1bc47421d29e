#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "services/CloudClock.h"
#include "services/DateTime.h"

#include <functional>
#include <string>
#include <vector>

/// The clock half of the daily rewards: finds out what time it is, once, from the world-time
/// services of `cloudClockList` (or the device clock), step by step over frames.
class DailyRewardsCore : public eng::Component {
public:
    /// Distinguishes instances in the stored keys.
    int instanceId = 0;
    /// The object survives scene loads and a second instance destroys itself when it awakens.
    bool isSingleton = true;
    /// Time services to try, in order; empty means one service at the setting `clockUrl`.
    std::vector<CloudClock> cloudClockList;
    /// False takes the device clock.
    bool useCloudClock = true;
    /// Attempts per service.
    int maxRetries = 3;

    /// The time every day computation uses; unset until the clock is initialised.
    DateTime now;
    bool isInitialized = false;
    bool isErrorConnect = false;
    std::string errorMessage;
    /// Raised when initialisation ends: (error, message).
    std::function<void(bool, const std::string&)> onInitialize;

    /// Takes the time again: the device clock, or a new fetch from the time services (a game
    /// left open past midnight must see the new day). For a return from the background.
    void RefreshNow();
    /// Asks the time services again (the retry after a failure); nothing while a fetch runs.
    void FetchAgain();
    /// A fetch of the world time is running (the first one, a retry or a refresh).
    bool IsFetching() const { return step_ == Step::Begin || step_ == Step::Waiting; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Background: the day is checked; back: the time is taken again and the day checked.
    void OnApplicationPause(bool paused) override;
    /// Focus back: the time is taken again (a desktop window is rarely minimised).
    void OnApplicationFocus(bool focused) override;
    static void Reflect(eng::Fields<DailyRewardsCore>& f);

protected:
    /// Initialisation succeeded (`now` is set) or failed (`errorMessage` says why).
    virtual void OnClockReady();
    virtual void OnClockFailed();
    /// The day may have changed (a period passed while running, or the app went away).
    virtual void OnDayMayHaveChanged() {}

private:
    enum class Step { Idle, Begin, Waiting, Done };
    Step step_ = Step::Idle;
    double checkedAt_ = 0; ///< unscaled time of the last day check while running
    static inline DailyRewardsCore* singleton_ = nullptr;
};
