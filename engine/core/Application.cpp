/*
 * Keeps process-wide facts in one lazily built state object behind static accessors, and asks the
 * platform about network and links. Quit and the signal handler only record a request; the code
 * that runs the frames has to poll QuitRequested and StopSignal.
 */
#include "engine/core/Application.h"

#include "engine/core/LinkOpener.h"
#include "engine/core/Log.h"

#include <csignal>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <vector>

namespace eng {

namespace {
struct AppState {
    std::string dataPath = ".";
    std::string version = MINDLOOM_VERSION;
    bool offline = false;
    bool online = false;
    bool headless = false;
    bool quit = false;
};
AppState& State() {
    // Built at the first call, so other static initialisers may already use it.
    static AppState s;
    return s;
}
} // namespace

const std::string& Application::PersistentDataPath() {
    return State().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    // The size test keeps a lone "/" intact, while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    State().dataPath = std::move(path);
}
const std::string& Application::Version() {
    return State().version;
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}
void Application::SetOffline(bool offline) {
    State().offline = offline;
}
void Application::SetOnline(bool online) {
    State().online = online;
}
bool Application::IsHeadless() {
    return State().headless;
}
void Application::SetHeadless(bool headless) {
    State().headless = headless;
}
void Application::Quit() {
    State().quit = true;
}
bool Application::QuitRequested() {
    return State().quit;
}

namespace {
// The type a signal handler may write portably; a later signal overwrites an earlier one.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int sig) {
    stopSignal = sig;
}
} // namespace

void Application::CatchStopSignals() {
    // Zeroed flags leave out SA_RESTART, so a blocking call that a signal interrupts can return
    // with EINTR and let its caller notice the stop.
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int Application::StopSignal() {
    return stopSignal;
}

bool Application::IsNetworkReachable() {
    // Tested before the online flag, so offline wins when both are set.
    if (State().offline)
        return false;
    if (State().online)
        return true;
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces; the browser says whether it is online.
    return emscripten_run_script_int("navigator.onLine ? 1 : 0") != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // An interface without an address has a null ifa_addr and does not count as a network.
        if (!it->ifa_addr)
            continue;
        unsigned flags = it->ifa_flags;
        // Loopback is up and running as well, so it has to be excluded by its own flag.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#endif
}

bool Application::OpenURL(const std::string& url) {
    return LinkOpener::Open(url);
}

} // namespace eng
