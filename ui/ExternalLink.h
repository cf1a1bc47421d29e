#pragma once

#include <string>
#include <vector>

/// Pages the game opens outside itself: the store page, feedback and the fan page, each at the
/// address of a setting (assets/settings.json, overridable as every setting). A link this device
/// cannot open gives way to the next one given (the store's web page when "market://" has no
/// handler); when none can be opened, or the opener fails, the player is told in a toast. The
/// opener program is the setting "linkOpener".
class ExternalLink {
public:
    ExternalLink() = delete;

    /// Opens the first of `urls` (empty ones skipped) that a program here can open. False, with
    /// the toast "Link_CannotOpen", when none can.
    static bool Open(const std::vector<std::string>& urls);
    /// The addresses of the settings `keys`, in order, opened as above.
    static bool OpenSettings(const std::vector<std::string>& keys);
};
