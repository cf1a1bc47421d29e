/*
 * Obtains the current time over several frames and keeps it running. Start prepares the service
 * list and moves the step to Begin; Update then takes the device clock or starts CloudClockBuilder
 * and polls it until it succeeds or fails. The outcome reaches subclasses through the
 * OnClockReady, OnClockFailed and OnDayMayHaveChanged hooks. Later fetches put the step back to
 * Waiting, so they finish through the same branch of Update.
 */
#include "services/DailyRewardsCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Settings.h"
#include "services/CloudClockBuilder.h"

void DailyRewardsCore::Reflect(eng::Fields<DailyRewardsCore>& f) {
    f.Add("instanceId", &DailyRewardsCore::instanceId);
    f.Add("isSingleton", &DailyRewardsCore::isSingleton);
    f.Add("cloudClockList", &DailyRewardsCore::cloudClockList);
    f.Add("useCloudClock", &DailyRewardsCore::useCloudClock);
    f.Add("maxRetries", &DailyRewardsCore::maxRetries);
}

void DailyRewardsCore::Awake() {
    if (!isSingleton)
        return;
    if (singleton_ && singleton_ != this) {
        eng::Destroy(gameObject);
        return;
    }
    singleton_ = this;
    gameObject->DontDestroyOnLoad();
}

void DailyRewardsCore::OnDestroy() {
    // A duplicate that destroyed itself in Awake must not clear the pointer to the surviving
    // instance.
    if (singleton_ == this)
        singleton_ = nullptr;
}

void DailyRewardsCore::Start() {
    // A duplicate rejected in Awake stays at Step::Idle here, so its Update never starts a fetch.
    if (gameObject->IsDestroyed())
        return;
    std::string fallback = eng::Settings::GetString("clockUrl");
    if (cloudClockList.empty()) {
        CloudClock c;
        c.name = "clockUrl";
        cloudClockList.push_back(c);
    }
    for (auto& c : cloudClockList)
        if (c.url.empty())
            c.url = fallback;
    step_ = Step::Begin;
}

void DailyRewardsCore::Update() {
    using State = CloudClockBuilder::State;
    if (isInitialized) {
        // The known time runs on with the game's real-time clock, so the next day comes while
        // the game stays open; a return from the background fetches it afresh.
        now = now.AddSeconds(eng::Time::unscaledDeltaTime);
        // Limits the day check to once a second, since a subclass may read and parse stored state
        // in it.
        if (eng::Time::unscaledTime - checkedAt_ >= 1.0) {
            checkedAt_ = eng::Time::unscaledTime;
            OnDayMayHaveChanged();
        }
    }
    switch (step_) {
    case Step::Idle:
    case Step::Done:
        return;
    case Step::Begin:
        if (!useCloudClock) {
            now = DateTime::Now();
            isInitialized = true;
            step_ = Step::Done;
            OnClockReady();
            return;
        }
        // The builder's state is shared, so one that is already running or finished is reused
        // instead of being started again.
        if (CloudClockBuilder::currentState == State::NotInitialized)
            CloudClockBuilder::InitializeCloudClock(cloudClockList, maxRetries);
        step_ = Step::Waiting;
        // Falling through lets a builder that has already finished deliver its time in this same
        // frame.
        [[fallthrough]];
    case Step::Waiting:
        if (CloudClockBuilder::IsFetching() || CloudClockBuilder::currentState == State::Initializing ||
            CloudClockBuilder::currentState == State::NotInitialized)
            return;
        // Set before the hooks run: listeners then see IsFetching() as false, and a FetchAgain
        // called from one of them can set Waiting without being overwritten afterwards.
        step_ = Step::Done;
        if (CloudClockBuilder::currentState == State::Initialized) {
            now = CloudClockBuilder::cloudClockDate;
            isInitialized = true;
            isErrorConnect = false;
            errorMessage.clear();
            OnClockReady();
        } else if (isInitialized) {
            // A refresh that failed: the time known so far keeps running.
            eng::Log::Warning("Daily rewards: the time could not be fetched again; keeping ",
                              now.ToRoundTrip());
            OnDayMayHaveChanged();
        } else {
            isErrorConnect = true;
            errorMessage = CloudClockBuilder::errorMessage;
            OnClockFailed();
        }
        return;
    }
}

void DailyRewardsCore::FetchAgain() {
    // At Step::Idle the service list has not been completed by Start yet, so there is nothing to
    // ask.
    if (!useCloudClock || IsFetching() || step_ == Step::Idle)
        return;
    if (!CloudClockBuilder::FetchAgain())
        CloudClockBuilder::InitializeCloudClock(cloudClockList, maxRetries);
    // The panel says the time is on its way instead of the old failure.
    isErrorConnect = false;
    // isInitialized is left alone, so during a refresh the known time keeps running and claims
    // remain possible.
    step_ = Step::Waiting;
}

void DailyRewardsCore::RefreshNow() {
    if (!useCloudClock) {
        now = DateTime::Now();
        OnDayMayHaveChanged();
        return;
    }
    FetchAgain();
}

void DailyRewardsCore::OnApplicationPause(bool paused) {
    if (paused)
        OnDayMayHaveChanged();
    else
        RefreshNow();
}

// A return to the game may raise both the pause and the focus event; with cloud time the second
// one does nothing, because FetchAgain ignores calls while a fetch runs.
void DailyRewardsCore::OnApplicationFocus(bool focused) {
    if (focused)
        RefreshNow();
}

void DailyRewardsCore::OnClockReady() {
    if (onInitialize)
        onInitialize(false, "");
}

void DailyRewardsCore::OnClockFailed() {
    if (onInitialize)
        onInitialize(true, errorMessage);
}

ML_REGISTER_COMPONENT(DailyRewardsCore);
