#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

/// Hands links to the desktop's opener program (xdg-open unless set otherwise), started without a
/// shell with the link as one argument, so a link can never become a command. A link can be
/// opened when the opener is installed and, for schemes other than http, https and mailto (which
/// the opener takes to a browser or mail program), some installed application declares itself
/// the handler of the scheme: x-scheme-handler/<scheme> in the XDG mime lists or desktop entries.
/// Headless runs decide the same way but start nothing.
class LinkOpener {
public:
    /// The opener's command; the link is appended as the last argument.
    static void SetOpener(std::vector<std::string> command);
    static const std::vector<std::string>& Opener();

    static bool CanOpen(const std::string& url);
    /// Starts the opener for `url`; false when it cannot be opened or started. `failed` runs on
    /// the main thread, in a later frame, when the opener ends with an error.
    static bool Open(const std::string& url, std::function<void()> failed = {});

    /// The URL's scheme in lower case ("market" for "market://..."), empty when it has none.
    static std::string Scheme(const std::string& url);
    /// An installed application handles links of `scheme`.
    static bool HasSchemeHandler(const std::string& scheme);
    /// The program's path (searched on PATH unless it holds a '/'), empty when there is none.
    static std::string FindProgram(const std::string& name);
};

} // namespace eng
