/*
 * Turns events and user properties into JSON lines and appends them to a file once collection is
 * on. LogEvent and SetUserProperty build a line with its time and pass it to Record, which writes,
 * drops or queues it by the collection state. SetAnalyticsCollectionEnabled settles that state and
 * empties the queue. Answers to the dependency check and the token request go through the main
 * thread's queue instead of being given inside the call.
 */
#include "engine/services/FileAnalytics.h"

#include "engine/core/AppendFile.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFiles.h"
#include "engine/net/MainThread.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace eng {

namespace {
// Past this size the events move to analytics.jsonl.1 and a new file begins.
constexpr std::int64_t kMaxFileBytes = 2 << 20;
} // namespace

std::string FileAnalytics::FilePath() {
    return Application::PersistentDataPath() + "/analytics.jsonl";
}

std::string FileAnalytics::TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The remainder gives the milliseconds within the second, taken from the same reading of the
    // clock as the seconds.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return buf;
}

bool FileAnalytics::AppendLine(const nlohmann::json& line) {
    // Invalid UTF-8 is replaced, since the default handler would throw and lose the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string path = FilePath();
    // The line's own length is taken off the limit, so the file is judged as if the line were
    // already in it: a 152-byte line lowers 2097152 to 2097000.
    AppendFile::RotateIfOver(path, kMaxFileBytes - static_cast<std::int64_t>(text.size()));
    int fd = AppendFile::Open(path);
    if (fd < 0) {
        Log::Warning("analytics: cannot open ", path, " (it must be a regular file)");
        return false;
    }
    // One write per line: a crash leaves at most the last line short, never a mixed one.
    ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    // A short write counts as a failure too, though the part already written stays in the file.
    if (n != static_cast<ssize_t>(text.size())) {
        Log::Warning("analytics: cannot write ", path);
        return false;
    }
    StoredFiles::Written();
    return true;
}

void FileAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    MainThread::Install();
    MainThread::Post([done = std::move(done)] {
        const std::string& dir = Application::PersistentDataPath();
        DependencyStatus s = ::access(dir.c_str(), W_OK) == 0 ? DependencyStatus::Available
                                                              : DependencyStatus::UnavailablePermission;
        if (done)
            done(s);
    });
}

void FileAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled ? Collection::On : Collection::Off;
    std::vector<nlohmann::json> waiting;
    // The queue is emptied whichever way the choice falls; when collection is switched off, the
    // lines are dropped with the local vector.
    waiting.swap(waiting_);
    if (enabled)
        for (auto& line : waiting)
            AppendLine(line);
}

void FileAnalytics::Record(nlohmann::json line) {
    switch (collection_) {
    case Collection::On:
        AppendLine(line);
        return;
    case Collection::Off:
        return;
    case Collection::Undecided:
        // Start-up logs events before the dependency check has answered; they keep their own
        // time and order.
        if (waiting_.size() >= kMaxWaiting) {
            if (!overflowLogged_)
                Log::Warning("analytics: collection is still not switched on; the oldest events go");
            overflowLogged_ = true;
            waiting_.erase(waiting_.begin());
        }
        waiting_.push_back(std::move(line));
        return;
    }
}

void FileAnalytics::LogEvent(const std::string& name, const Params& params) {
    // Starts as an object so that an event without parameters records {} and not null. If a key
    // appears twice, the later value wins.
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params)
        p[k] = v;
    // A list made up of pairs that begin with a string becomes a JSON object. The time is taken
    // here, before Record can queue the line, so a late write keeps the moment of the event.
    Record({{"time", TimeStamp()}, {"event", name}, {"params", p}});
}

void FileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Record({{"time", TimeStamp()}, {"userProperty", name}, {"value", value}});
}

void FileAnalytics::OnTokenReceived(std::function<void(const std::string& token)> handler) {
    if (!handler)
        return;
    std::random_device rd;
    std::string token;
    const char* hex = "0123456789abcdef";
    for (int i = 0; i < 64; ++i)
        token += hex[rd() % 16];
    MainThread::Install();
    MainThread::Post([handler = std::move(handler), token] { handler(token); });
}

void FileAnalytics::OnMessageReceived(std::function<void(const PushMessage&)> handler) {
    // One handler is held at a time; a later call replaces it.
    onMessage_ = std::move(handler);
}

} // namespace eng
