#pragma once

#include "engine/services/AnalyticsService.h"

namespace eng {

/// Desktop analytics: every event and user property becomes one JSON line appended to
/// `<data folder>/analytics.jsonl` (mode 0600):
///   {"time": "2026-12-23T09:43:21.123Z", "event": "start_level_12", "params": {}}
///   {"time": "...", "userProperty": "totalVideo", "value": "2"}
/// The dependency check answers Available when the data folder can be written. The messaging
/// token is made fresh for each run and kept in memory only; no messages reach the desktop.
class FileAnalytics : public AnalyticsService {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const Params& params = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void OnTokenReceived(std::function<void(const std::string& token)> handler) override;
    void OnMessageReceived(std::function<void(const PushMessage&)> handler) override;

    /// The file the lines go to.
    static std::string FilePath();
    /// Appends one line of JSON; false (logged) when the file cannot be written.
    static bool AppendLine(const nlohmann::json& line);
    /// UTC now as "yyyy-MM-ddTHH:mm:ss.fffZ".
    static std::string TimeStamp();

    /// Lines kept while collection is undecided; past this the oldest go (logged once).
    static constexpr std::size_t kMaxWaiting = 10000;

private:
    enum class Collection { Undecided, On, Off };
    void Record(nlohmann::json line);
    Collection collection_ = Collection::Undecided;
    std::vector<nlohmann::json> waiting_;
    bool overflowLogged_ = false;
    std::function<void(const PushMessage&)> onMessage_;
};

} // namespace eng
