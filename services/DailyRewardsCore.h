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

    /// Takes the time again (device clock, or the fetched one): for a return from the background.
    void RefreshNow();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<DailyRewardsCore>& f);

protected:
    /// Initialisation succeeded (`now` is set) or failed (`errorMessage` says why).
    virtual void OnClockReady();
    virtual void OnClockFailed();

private:
    enum class Step { Idle, Begin, Waiting, Done };
    Step step_ = Step::Idle;
    static inline DailyRewardsCore* singleton_ = nullptr;
};
