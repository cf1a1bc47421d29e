/*
 * Decides whether the desktop can open a link, starts the opener as a child process and collects
 * its exit status later. Open asks CanOpen first, which looks for the program and, for less common
 * schemes, searches the XDG files for a handler. Started children wait in a shared list that a
 * per-frame hook polls, and the callback of a failed child runs from that hook. The shared state
 * has no lock, so calls belong on the thread that runs the hooks.
 */
#include "engine/core/LinkOpener.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace eng {

namespace {
namespace fs = std::filesystem;

// A started child whose exit status is still to be collected. The entry has to stay until waitpid
// has taken the status, or the ended child would remain a zombie.
struct Running {
    pid_t pid;
    std::function<void()> failed;
};
struct OpenerState {
    std::vector<std::string> command{"xdg-open"};
    std::vector<Running> running;
    // Set once the polling hook is in place, so later opens do not add a second one.
    bool hooked = false;
};
OpenerState& S() {
    static OpenerState s;
    return s;
}

// A variable that is set but empty counts as unset and gives the fallback.
std::string Env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        if (!part.empty())
            out.push_back(part);
    return out;
}

std::string Trim(std::string s) {
    auto first = s.find_first_not_of(" \t\r");
    auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

/// mimeapps.list and mimeinfo.cache: "x-scheme-handler/<scheme>=app.desktop;" outside the
/// [Removed Associations] group.
bool ListNamesHandler(const fs::path& file, const std::string& mime) {
    // A file that cannot be opened yields no lines and so gives false; callers need not check that
    // it exists.
    std::ifstream in(file);
    std::string line;
    bool removed = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            removed = line == "[Removed Associations]";
            continue;
        }
        // The '=' belongs to the compared prefix, so a search for scheme "foo" does not stop at a
        // line for "foobar".
        if (removed || line.rfind(mime + "=", 0) != 0)
            continue;
        // A key with an empty value, such as "x-scheme-handler/foo=;", names no application and
        // does not count.
        for (auto& app : Split(line.substr(mime.size() + 1), ';'))
            if (!Trim(app).empty())
                return true;
    }
    return false;
}

/// A desktop entry whose MimeType list holds `mime`.
bool EntryNamesHandler(const fs::path& file, const std::string& mime) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MimeType=", 0) != 0)
            continue;
        for (auto& m : Split(Trim(line.substr(9)), ';'))
            if (m == mime)
                return true;
    }
    return false;
}

// Polls the children without blocking and drops those that have ended. Only a normal exit with
// status 0 is a success; death by a signal or an error from waitpid counts as a failure.
void Reap() {
    auto& running = S().running;
    std::vector<std::function<void()>> failures;
    std::erase_if(running, [&](Running& r) {
        int status = 0;
        pid_t done = waitpid(r.pid, &status, WNOHANG);
        if (done == 0)
            return false;
        bool ok = done == r.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok && r.failed)
            failures.push_back(std::move(r.failed));
        return true;
    });
    // Callbacks run after the sweep, because one that calls Open adds to the running list, which
    // must not change while erase_if walks it.
    for (auto& f : failures)
        f();
}
} // namespace

void LinkOpener::SetOpener(std::vector<std::string> command) {
    S().command = std::move(command);
}

const std::vector<std::string>& LinkOpener::Opener() {
    return S().command;
}

std::string LinkOpener::FindProgram(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    for (auto& dir : Split(Env("PATH", "/usr/local/bin:/usr/bin:/bin"), ':')) {
        std::string p = dir + "/" + name;
        // Directories usually have the execute bit too, so access alone would accept one.
        if (::access(p.c_str(), X_OK) == 0 && !fs::is_directory(p))
            return p;
    }
    return {};
}

bool LinkOpener::HasSchemeHandler(const std::string& scheme) {
    if (scheme.empty())
        return false;
    const std::string mime = "x-scheme-handler/" + scheme;
    std::string home = Env("HOME", "");
    // Without XDG_CONFIG_HOME and HOME this path is empty, and the loop over the config
    // directories skips it.
    std::vector<fs::path> configDirs{Env("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config")};
    for (auto& d : Split(Env("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
        configDirs.emplace_back(d);
    std::vector<fs::path> appDirs{fs::path(Env("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share")) /
                                  "applications"};
    for (auto& d : Split(Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        appDirs.push_back(fs::path(d) / "applications");
    std::error_code ec;
    for (auto& d : configDirs)
        if (!d.empty() && ListNamesHandler(d / "mimeapps.list", mime))
            return true;
    for (auto& d : appDirs) {
        // The two list files are tried first, since walking every desktop entry below is far
        // slower.
        if (ListNamesHandler(d / "mimeapps.list", mime) || ListNamesHandler(d / "mimeinfo.cache", mime))
            return true;
        // The error code makes a missing or unreadable directory end its walk quietly instead of
        // throwing.
        for (auto it = fs::recursive_directory_iterator(d, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".desktop" && EntryNamesHandler(it->path(), mime))
                return true;
    }
    return false;
}

bool LinkOpener::CanOpen(const std::string& url) {
    const auto& cmd = S().command;
    if (cmd.empty() || FindProgram(cmd.front()).empty())
        return false;
    std::string scheme = Scheme(url);
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        return true;
    // A link without a scheme arrives here as an empty string and is refused.
    return HasSchemeHandler(scheme);
}

bool LinkOpener::Open(const std::string& url, std::function<void()> failed) {
    if (!CanOpen(url)) {
        Log::Warning("no program here opens ", url);
        return false;
    }
    if (Application::IsHeadless()) {
        Log::Debug("open url (headless, not started): ", url);
        return true;
    }
    // A copy, so that adding the link leaves the configured command unchanged.
    std::vector<std::string> args = S().command;
    args.push_back(url);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must not be changed or destroyed before
    // the spawn call.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // No shell: the link is one argument and cannot become a command.
    pid_t pid = 0;
    // The call returns an error number directly and searches PATH for a name without a slash.
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("could not start ", args.front(), " for ", url);
        return false;
    }
    // Openers hand the link over and exit; their status is read once a frame, never blocking.
    S().running.push_back({pid, std::move(failed)});
    if (!S().hooked) {
        S().hooked = true;
        Engine::Get().AddHook(Engine::Phase::Early, [] { Reap(); });
    }
    return true;
}

} // namespace eng
