/*
 * Stands in for a social SDK: Init completes through a posted main-thread call, and the automation
 * action drives Cover, which tells the game whether it is shown. Both deferred paths check alive_
 * before touching the object.
 */
#include "engine/services/LocalSocial.h"

#include "engine/core/Automation.h"
#include "engine/net/MainThread.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/Settings.h"

namespace eng {

LocalSocial::LocalSocial() {
    std::weak_ptr<bool> alive = alive_;
    Automation::SetAction("socialCover", [this, alive](const Automation::Json& arg) {
        // False tells the caller that nothing was done: the service is gone, the argument is not a
        // boolean, or Init has not completed.
        if (alive.expired() || !arg.is_boolean() || !initialized_)
            return false;
        Cover(arg.get<bool>());
        return true;
    });
}

void LocalSocial::Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onCover) {
    onCover_ = std::move(onCover);
    MainThread::Install();
    std::weak_ptr<bool> alive = alive_;
    MainThread::Post([this, alive, onInit = std::move(onInit)] {
        if (alive.expired())
            return;
        initialized_ = true;
        if (onInit)
            onInit();
    });
}

void LocalSocial::ActivateApp() {
    FileAnalytics::AppendLine({{"time", FileAnalytics::TimeStamp()},
                               {"social", "activate_app"},
                               {"appId", Settings::GetString("socialAppId")}});
}

void LocalSocial::Cover(bool covered) {
    // The sense flips here: Cover(true) calls onCover_(false), meaning the game is not shown.
    if (initialized_ && onCover_)
        onCover_(!covered);
}

} // namespace eng
