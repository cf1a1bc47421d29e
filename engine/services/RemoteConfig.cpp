/*
 * Holds the process-wide configuration service, building the HTTP one on first use; Set destroys
 * the previous service, so references from Get end there.
 */
#include "engine/services/RemoteConfig.h"

#include "engine/services/HttpRemoteConfig.h"

namespace eng {

namespace {
std::unique_ptr<RemoteConfig>& Slot() {
    static std::unique_ptr<RemoteConfig> config;
    return config;
}
} // namespace

RemoteConfig& RemoteConfig::Get() {
    if (!Slot())
        Slot() = std::make_unique<HttpRemoteConfig>();
    return *Slot();
}

void RemoteConfig::Set(std::unique_ptr<RemoteConfig> config) {
    Slot() = std::move(config);
}

} // namespace eng
