/*
 * Hands out local adverts and drives their load timers from a per-frame engine hook. The network
 * keeps only weak references, so callers own the adverts and a dropped one simply stops being
 * ticked.
 */
#include "engine/services/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/MainThread.h"
#include "engine/services/LocalAdvert.h"

namespace eng {

LocalAdNetwork::LocalAdNetwork() {
    MainThread::Install();
    hook_ = Engine::Get().AddHook(
        Engine::Phase::PostUpdate, [this] { Tick(Time::unscaledDeltaTime); }, 50);
}

LocalAdNetwork::~LocalAdNetwork() {
    // The hook captures `this` raw, so it must be gone before the object is.
    Engine::Get().RemoveHook(hook_);
}

void LocalAdNetwork::SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) {
    testDevices_ = testDeviceIds;
}

void LocalAdNetwork::Initialize(std::function<void(const std::string& status)> done) {
    // The answer comes later on the main thread, as from a real SDK.
    std::weak_ptr<bool> alive = alive_;
    MainThread::Post([this, alive, done = std::move(done)] {
        if (alive.expired())
            return;
        // Set before the callback, so `done` already sees IsInitialized() return true.
        initialized_ = true;
        if (done)
            done("local advert network ready, " + std::to_string(testDevices_.size()) + " test devices");
    });
}

std::shared_ptr<Advert> LocalAdNetwork::Create(AdFormat format, const std::string& unitId) {
    auto ad = std::make_shared<LocalAdvert>(format, unitId);
    // Dropped adverts are pruned here, so the list does not grow with every advert ever made.
    std::erase_if(adverts_, [](const std::weak_ptr<LocalAdvert>& w) { return w.expired(); });
    adverts_.push_back(ad);
    return ad;
}

void LocalAdNetwork::Tick(float seconds) {
    // A copy: load events may create adverts.
    auto list = adverts_;
    for (auto& w : list)
        if (auto ad = w.lock())
            ad->Tick(seconds);
}

} // namespace eng
