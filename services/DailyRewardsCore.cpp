#include "services/DailyRewardsCore.h"

#include "engine/core/GameObject.h"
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
    if (singleton_ == this)
        singleton_ = nullptr;
}

void DailyRewardsCore::Start() {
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
        if (CloudClockBuilder::currentState == State::NotInitialized)
            CloudClockBuilder::InitializeCloudClock(cloudClockList, maxRetries);
        step_ = Step::Waiting;
        [[fallthrough]];
    case Step::Waiting:
        if (CloudClockBuilder::IsFetching() || CloudClockBuilder::currentState == State::Initializing ||
            CloudClockBuilder::currentState == State::NotInitialized)
            return;
        step_ = Step::Done;
        if (CloudClockBuilder::currentState == State::Initialized) {
            now = CloudClockBuilder::cloudClockDate;
            isInitialized = true;
            OnClockReady();
        } else {
            isErrorConnect = true;
            errorMessage = CloudClockBuilder::errorMessage;
            OnClockFailed();
        }
        return;
    }
}

void DailyRewardsCore::RefreshNow() {
    if (!useCloudClock)
        now = DateTime::Now();
    else if (CloudClockBuilder::currentState == CloudClockBuilder::State::Initialized)
        now = CloudClockBuilder::cloudClockDate;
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
