/*
 * Turns each message into one prefixed line and passes it to stderr, the log file and the sink,
 * with errors also kept in memory. All entry points share one state object, without a lock. The
 * file's size is counted as lines are written, so Write can tell when to rotate without asking the
 * file system each time.
 */
#include "engine/core/Log.h"

#include "engine/core/AppendFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

// A log past this size is rotated to log.txt.1, at start and while the game runs.
constexpr std::int64_t kMaxLogBytes = 1 << 20;

struct LogState {
    int fd = -1;
    std::string path;
    std::int64_t size = 0;
    LogLevel minLevel = LogLevel::Debug;
    bool echo = true;
    std::vector<std::string> errors;
    std::function<void(LogLevel, const std::string&)> sink;
    ~LogState() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Built on first use, so logging already works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    }
    return "";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string line(text);
    // Stored without prefix or newline; the list grows until ClearErrors.
    if (level == LogLevel::Error)
        s.errors.push_back(line);
    if (level < s.minLevel)
        return;
    std::string out = Prefix(level) + line + "\n";
    if (s.echo)
        std::fwrite(out.data(), 1, out.size(), stderr);
    if (s.fd >= 0) {
        // One write per line so a crash never leaves a torn line behind.
        ssize_t n = ::write(s.fd, out.data(), out.size());
        // A failed write returns -1, which must not lower the count.
        s.size += n > 0 ? n : 0;
        if (s.size > kMaxLogBytes) {
            ::close(s.fd);
            // The file is closed before rotation and reopened after it, because an open descriptor
            // would keep following a renamed file. If reopening gives a negative descriptor, later
            // lines skip the file.
            AppendFile::RotateIfOver(s.path, kMaxLogBytes);
            s.fd = AppendFile::Open(s.path);
            s.size = AppendFile::Size(s.fd);
        }
    }
    if (s.sink)
        s.sink(level, line);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.fd >= 0)
        ::close(s.fd);
    // Reset before the early return, so an empty path leaves no closed descriptor behind for Write
    // to use.
    s.fd = -1;
    s.path = path;
    s.size = 0;
    if (path.empty())
        return;
    AppendFile::RotateIfOver(path, kMaxLogBytes);
    s.fd = AppendFile::Open(path);
    s.size = AppendFile::Size(s.fd);
    if (s.fd < 0)
        std::fprintf(stderr, "[warning] %s is not a regular file that can be written; no log file\n",
                     path.c_str());
}

void Log::SetEcho(bool on) {
    State().echo = on;
}
void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
const std::vector<std::string>& Log::Errors() {
    return State().errors;
}
void Log::ClearErrors() {
    State().errors.clear();
}
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    State().sink = std::move(sink);
}

} // namespace eng
