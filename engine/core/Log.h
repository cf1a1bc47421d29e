#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

/// Engine log: stderr, `log.txt` in the data folder once a file is set, and an in-memory list of the
/// run's error lines for the report. Texts the game hands in are written exactly as given.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    /// Appends every later line to `path` (created with mode 0600). Empty path stops file output.
    static void SetFile(const std::string& path);
    /// Lines below this level are dropped (stderr and file); errors are always kept for the report.
    static void SetMinLevel(LogLevel level);
    /// Off stops stderr output (tests that provoke errors on purpose); the file and sink still get lines.
    static void SetEcho(bool on);
    static const std::vector<std::string>& Errors();
    static void ClearErrors();
    /// Test hook: sees every line written, after the level filter.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);

    template <class... A> static void Debug(const A&... parts) { Write(LogLevel::Debug, Join(parts...)); }
    template <class... A> static void Warning(const A&... parts) { Write(LogLevel::Warning, Join(parts...)); }
    template <class... A> static void Error(const A&... parts) { Write(LogLevel::Error, Join(parts...)); }

    template <class... A> static std::string Join(const A&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

} // namespace eng
