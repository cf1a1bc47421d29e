#include "engine/core/Application.h"
#include "engine/core/LinkOpener.h"
#include "engine/core/Log.h"

#include <emscripten/emscripten.h>


namespace eng {

// In a page the browser is the opener: it takes web and mail links to a new tab or the mail
// program; it has no other handlers to ask about, and no programs to start.
namespace {
std::vector<std::string>& Command() {
    static std::vector<std::string> command;
    return command;
}

// With noopener the browser hands back no window even when it opened one, so only a refusal
// (an exception) counts as a failure.
EM_JS(int, OpenInBrowser, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
} // namespace

void LinkOpener::SetOpener(std::vector<std::string> command) {
    Command() = std::move(command);
}

const std::vector<std::string>& LinkOpener::Opener() {
    return Command();
}

std::string LinkOpener::FindProgram(const std::string&) {
    return {};
}

bool LinkOpener::HasSchemeHandler(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool LinkOpener::CanOpen(const std::string& url) {
    return HasSchemeHandler(Scheme(url));
}

bool LinkOpener::Open(const std::string& url, std::function<void()>) {
    if (!CanOpen(url)) {
        Log::Warning("no program here opens ", url);
        return false;
    }
    if (Application::IsHeadless()) {
        Log::Debug("open url (headless, not started): ", url);
        return true;
    }
    if (!OpenInBrowser(url.c_str())) {
        Log::Warning("the browser did not open ", url);
        return false;
    }
    return true;
}

} // namespace eng
