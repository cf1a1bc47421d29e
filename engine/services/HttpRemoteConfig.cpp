/*
 * Fetches key/value configuration over HTTP and keeps three maps: defaults, last fetched and
 * active. FetchAsync starts a request, OnReply stores the parsed reply on the request's worker,
 * and GetValue sees it only after ActivateFetched. One mutex guards the maps and the fetch state.
 * Fail and OnReply lock it themselves, so they must be called without it held.
 */
#include "engine/services/HttpRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/services/RemoteConfigReply.h"
#include "engine/services/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace eng {

HttpRemoteConfig::HttpRemoteConfig(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeout_(timeoutSeconds) {}

HttpRemoteConfig::~HttpRemoteConfig() {
    // Stops a running fetch before the values it would write go away.
    request_.reset();
}

// Replaces the whole earlier set; for a repeated key the last entry wins.
void HttpRemoteConfig::SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_.clear();
    for (auto& [k, v] : defaults)
        defaults_[k] = v;
}

// running_ is cleared before the task finishes, so whoever reacts to the end can start a new fetch
// instead of joining this one.
void HttpRemoteConfig::Fail(FetchFailureReason reason, const std::shared_ptr<FetchTask>& task) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        running_.reset();
    }
    task->Finish(FetchTask::Status::Faulted);
}

std::shared_ptr<FetchTask> HttpRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    auto task = std::make_shared<FetchTask>();
    auto now = std::chrono::system_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (running_)
            return running_;
        // This comes before the cache check, so a throttled service faults even when a recent
        // reply would have satisfied the caller.
        if (info_.lastFetchStatus == LastFetchStatus::Failure &&
            info_.lastFetchFailureReason == FetchFailureReason::Throttled && now < info_.throttledEndTime) {
            task->Finish(FetchTask::Status::Faulted);
            return task;
        }
        // With 3600 and a reply fetched 600 s ago, the task completes without a request; zero or a
        // negative number skips this check.
        if (cacheExpirationSeconds > 0 && everFetched_ &&
            now - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds)) {
            info_.lastFetchStatus = LastFetchStatus::Success;
            task->Finish(FetchTask::Status::Completed);
            return task;
        }
        // Set under the same lock as the checks above, so two callers cannot both start a request.
        running_ = task;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    std::string url = url_.empty() ? Settings::GetString("remoteConfigUrl") : url_;
    if (url.empty()) {
        Log::Debug("remote configuration: no remoteConfigUrl set");
        Fail(FetchFailureReason::Error, task);
        return task;
    }
    WebRequest::Options o;
    o.timeoutSeconds = timeout_;
    o.maxReplyBytes = 256 * 1024;
    // The callback shares ownership of the task but holds `this` raw; dropping request_ first in
    // the destructor keeps that pointer valid.
    o.onWorkerDone = [this, task](const WebRequest::Result& r) {
        auto it = r.headers.find("retry-after");
        OnReply(r.error, r.responseCode, r.text, it == r.headers.end() ? std::string() : it->second, task);
    };
    request_ = WebRequest::Get(url, std::move(o));
    return task;
}

void HttpRemoteConfig::OnReply(const std::string& error, long code, const std::string& text,
                               const std::string& retryAfter, const std::shared_ptr<FetchTask>& task) {
    // Tested before `error`, so a 429 counts as throttled whatever the error text says.
    if (code == 429) {
        // The server's number is clamped before any time arithmetic: a day is the longest wait.
        constexpr long kLongestWait = 24 * 60 * 60;
        // "120" gives 120 s and "999999" gives 86400 s; an empty text, a date or a negative number
        // gives 60 s.
        long secs = std::strtol(retryAfter.c_str(), nullptr, 10);
        secs = secs > 0 ? std::min(secs, kLongestWait) : 60;
        {
            std::lock_guard lock(mutex_);
            // Stored before Fail publishes the Throttled reason, so a fetch that sees the reason
            // also sees its end time.
            info_.throttledEndTime = std::chrono::system_clock::now() + std::chrono::seconds(secs);
        }
        Fail(FetchFailureReason::Throttled, task);
        return;
    }
    // This runs on the request's worker: no logging here, the outcome is read from Info().
    if (!error.empty()) {
        Fail(FetchFailureReason::Error, task);
        return;
    }
    // Parsed into a local without the lock; a bad body leaves the earlier fetched values as they
    // were.
    std::map<std::string, std::string> values;
    if (!RemoteConfigReply::Parse(text, values)) {
        Fail(FetchFailureReason::Error, task);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(values);
        fetchedNew_ = true;
        everFetched_ = true;
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.fetchTime = std::chrono::system_clock::now();
        running_.reset();
    }
    task->Finish(FetchTask::Status::Completed);
}

bool HttpRemoteConfig::ActivateFetched() {
    std::lock_guard lock(mutex_);
    if (!fetchedNew_)
        return false;
    // The active set is replaced whole: a key absent from the new reply falls back to its default.
    active_ = fetched_;
    fetchedNew_ = false;
    return true;
}

ConfigValue HttpRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ConfigValue::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ConfigValue::Source::Default};
    return {};
}

ConfigInfo HttpRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

} // namespace eng
