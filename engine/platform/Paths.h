#pragma once

#include <string>

namespace eng {

/// Where the game finds its assets and keeps its files.
class Paths {
public:
    /// `$XDG_DATA_HOME/mindloom`, or `~/.local/share/mindloom` when that variable is unset or not
    /// absolute. Not created by this call.
    static std::string DefaultDataFolder();
    /// Creates `path` (and missing parents) when absent; a folder this call creates gets mode 0700.
    /// False, with an error logged, when it cannot be made or is not a folder.
    static bool EnsureFolder(const std::string& path);
    /// The assets folder: `$MINDLOOM_ASSETS` when set, otherwise the one the build was made from.
    static std::string AssetsFolder();
    /// `relative` inside the assets folder; absolute paths come back unchanged.
    static std::string Asset(const std::string& relative);
};

} // namespace eng
