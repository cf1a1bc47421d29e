/*
 * Tries links in order until an opener takes one, and tells the player by toast when none does.
 * OpenSettings only turns setting keys into links and hands them to Open, so both share the same
 * skipping and failure handling.
 */
#include "ui/ExternalLink.h"

#include "engine/core/LinkOpener.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "ui/PanelManager.h"

namespace {
void SayCannotOpen() {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ShowToast("Link_CannotOpen");
}
} // namespace

bool ExternalLink::Open(const std::vector<std::string>& urls) {
    // The opener is a setting too ("linkOpener": the command, the link appended).
    if (std::vector<std::string> opener = eng::Settings::GetList("linkOpener"); !opener.empty())
        eng::LinkOpener::SetOpener(std::move(opener));
    for (const std::string& url : urls) {
        if (url.empty() || !eng::LinkOpener::CanOpen(url))
            continue;
        // The callback copies url, since the list built by OpenSettings is gone once Open returns.
        // After a true result, a failure reported through the callback still brings up the toast.
        if (eng::LinkOpener::Open(url, [url] {
                eng::Log::Warning("the opener could not open ", url);
                SayCannotOpen();
            }))
            return true;
    }
    // front() needs a non-empty list, hence the substitute text.
    eng::Log::Warning("no program here opens ", urls.empty() ? std::string("(no link)") : urls.front());
    SayCannotOpen();
    return false;
}

bool ExternalLink::OpenSettings(const std::vector<std::string>& keys) {
    std::vector<std::string> urls;
    for (const std::string& k : keys)
        urls.push_back(eng::Settings::GetString(k));
    return Open(urls);
}
