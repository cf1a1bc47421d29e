/*
 * Connects the rewards component on the same object to the player's record and to whoever asked
 * for the claim. Start installs the claim handler before the first reward check; a claim then goes
 * from onGetPrize through DailyRewards to OnClaimPrize, which pays the hints. The static queries
 * go through the instance and answer 0, false or null without one.
 */
#include "services/DailyRewardManager.h"

#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/DailyRewards.h"

ML_REGISTER_COMPONENT(DailyRewardManager);

void DailyRewardManager::Awake() {
    // The first manager to awaken keeps the role; a later one does not replace it.
    if (!instance)
        instance = this;
    gameObject->DontDestroyOnLoad();
}

void DailyRewardManager::Start() {
    dailyRewards.Reset(gameObject->GetComponent<DailyRewards>());
    DailyRewards* d = dailyRewards.Get();
    if (!d) {
        eng::Log::Error("DailyRewardManager: no DailyRewards on ", gameObject->name);
        return;
    }
    // The handler is stored in another component, so it holds a checked reference and does nothing
    // once this manager is gone.
    eng::Ref<DailyRewardManager> self(this);
    d->onClaimPrize = [self](int day, bool claimAds) {
        if (self)
            self->OnClaimPrize(day, claimAds);
    };
    d->CheckRewards();
}

void DailyRewardManager::OnDestroy() {
    // Destroying a manager that never became the instance leaves the current one in place.
    if (instance == this)
        instance = nullptr;
}

DailyRewards* DailyRewardManager::Rewards() {
    return instance ? instance->dailyRewards.Get() : nullptr;
}

int DailyRewardManager::CheckAvailableReward() {
    DailyRewards* d = Rewards();
    return d ? d->availableReward : 0;
}

int DailyRewardManager::GetLastReward() {
    DailyRewards* d = Rewards();
    return d ? d->lastReward : 0;
}

bool DailyRewardManager::IsClockReady() {
    DailyRewards* d = Rewards();
    return d && d->isInitialized;
}

bool DailyRewardManager::CanClaimNow() {
    return CheckAvailableReward() > 0 && IsClockReady();
}

bool DailyRewardManager::IsClockFetching() {
    DailyRewards* d = Rewards();
    return d && d->IsFetching();
}

void DailyRewardManager::FetchClockAgain() {
    if (DailyRewards* d = Rewards())
        d->FetchAgain();
}

bool DailyRewardManager::IsClockFailed() {
    DailyRewards* d = Rewards();
    return d && d->isErrorConnect;
}

void DailyRewardManager::onGetPrize(bool ads, std::function<void()> callback) {
    DailyRewards* d = Rewards();
    if (!d) {
        eng::Log::Warning("DailyRewardManager.onGetPrize: no daily rewards");
        return;
    }
    // Stored before the claim, because OnClaimPrize runs whatever callback is held when the claim
    // is paid.
    instance->_callback = std::move(callback);
    d->ClaimPrize(ads);
}

void DailyRewardManager::OnClaimPrize(int day, bool claimAds) {
    DailyRewards* d = dailyRewards.Get();
    if (!d)
        return;
    // A day worth 5 hints pays 10 when claimed with an advert.
    int hints = d->GetReward(day).reward * (claimAds ? 2 : 1);
    StaticData::userData.AddHints(hints);
    // Saved before the recheck and the callback, so both run with the hints already on the record.
    UserData::SaveUserData(StaticData::userData);
    d->CheckRewards();
    if (_callback)
        _callback();
}
