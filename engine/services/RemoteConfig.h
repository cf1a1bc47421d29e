#pragma once

#include "engine/services/ConfigValue.h"
#include "engine/services/FetchTask.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

/// What the last fetch came to.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point fetchTime{};
    std::chrono::system_clock::time_point throttledEndTime{};
};

/// Remote configuration: defaults, a fetch, activation of what was fetched, typed values. The
/// desktop build fetches a JSON object of key → value over HTTP from the setting
/// `remoteConfigUrl` (HttpRemoteConfig); a mobile build installs its own with Set.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    static RemoteConfig& Get();
    static void Set(std::unique_ptr<RemoteConfig> config);

    /// Values in the order given; text values as they are, numbers and booleans as JSON text.
    virtual void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) = 0;
    /// Fetches unless a successful fetch is younger than `cacheExpirationSeconds` (0: always).
    /// The task ends on the service's own thread.
    virtual std::shared_ptr<FetchTask> FetchAsync(double cacheExpirationSeconds) = 0;
    /// Makes the last fetched values the active ones; false when there was nothing new.
    virtual bool ActivateFetched() = 0;
    /// The active value, else the default, else an empty static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

} // namespace eng
