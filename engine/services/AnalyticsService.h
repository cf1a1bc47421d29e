#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// Answer of the dependency check, as the analytics SDK numbers it.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus s);

/// A push message as the messaging service delivers it.
struct PushMessage {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
};

/// Analytics events and user properties, the dependency check and messaging. The desktop build
/// writes JSON lines to `analytics.jsonl` in the data folder (FileAnalytics); a mobile build
/// installs its own with Set.
class AnalyticsService {
public:
    using Params = std::vector<std::pair<std::string, nlohmann::json>>;

    virtual ~AnalyticsService() = default;
    static AnalyticsService& Get();
    static void Set(std::unique_ptr<AnalyticsService> service);

    /// `done` hears the status on the main thread, in a later frame.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// Events and properties logged before collection is first switched on or off wait, in order,
    /// and are recorded when it is switched on (dropped when it is switched off); while it is off
    /// nothing is recorded.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const Params& params = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    /// Messaging: a registration token (never written anywhere) and incoming messages, both on
    /// the main thread.
    virtual void OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void OnMessageReceived(std::function<void(const PushMessage&)> handler) = 0;
};

} // namespace eng
