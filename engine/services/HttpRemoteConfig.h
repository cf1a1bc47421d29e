#pragma once

#include "engine/services/RemoteConfig.h"

#include <map>
#include <mutex>

namespace eng {

class WebRequest;

/// Remote configuration over HTTP. The reply is a JSON object of key → value (or such an object
/// under "entries"); anything else fails the fetch. HTTP 429 throttles: fetches fail at once
/// until the time of its Retry-After (60 s without one). An empty URL fails the fetch cleanly.
class HttpRemoteConfig : public RemoteConfig {
public:
    /// `url` empty: read from the setting `remoteConfigUrl` at each fetch.
    explicit HttpRemoteConfig(std::string url = {}, double timeoutSeconds = 10);
    ~HttpRemoteConfig() override;

    void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) override;
    std::shared_ptr<FetchTask> FetchAsync(double cacheExpirationSeconds) override;
    bool ActivateFetched() override;
    ConfigValue GetValue(const std::string& key) const override;
    ConfigInfo Info() const override;

private:
    void OnReply(const std::string& error, long code, const std::string& text, const std::string& retryAfter,
                 const std::shared_ptr<FetchTask>& task);
    void Fail(FetchFailureReason reason, const std::shared_ptr<FetchTask>& task);

    std::string url_;
    double timeout_;
    mutable std::mutex mutex_; // the fetch ends on the request's worker thread
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool fetchedNew_ = false;
    bool everFetched_ = false;
    ConfigInfo info_;
    std::shared_ptr<FetchTask> running_;  ///< a fetch asked for while one runs joins it
    std::shared_ptr<WebRequest> request_; // last: stopped and joined before the rest goes
};

} // namespace eng
