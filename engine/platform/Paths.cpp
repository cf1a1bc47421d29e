/*
 * Picks the folder for saved data, joins asset paths and creates folders on demand. Data paths
 * come from the environment, asset paths from Resources::DefaultRoot. The paths are only built as
 * text here, and EnsureFolder alone touches the disk, so a caller must run it before writing into
 * the data folder.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace eng {

#ifndef __EMSCRIPTEN__
namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace
#endif

std::string Paths::DefaultDataFolder() {
#ifdef __EMSCRIPTEN__
    // The page keeps this folder in the browser's storage.
    return "/data";
#else
    std::string base = Env("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = Env("HOME");
        if (home.empty())
            home = ".";
        base = home + "/.local/share";
    }
    // "/srv/data//" becomes "/srv/data", so the join below gives a single separator.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/mindloom";
#endif
}

bool Paths::EnsureFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) {
        Log::Error("Cannot create a folder with an empty name");
        return false;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        Log::Error("Not a folder: ", path);
        return false;
    }
    // Parents are ordinary folders (~/.local/share may not exist yet on a fresh account).
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        // The search starts at index 1 to skip the root slash: "/a/b/c" gives "/a", then "/a/b",
        // and the last folder is left to the call after the loop.
        std::string parent = path.substr(0, pos);
        // EEXIST counts as success, since parents that already exist are the usual case.
        if (mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) {
            Log::Error("Cannot create folder ", parent, ": ", std::strerror(errno));
            return false;
        }
    }
    // Only this last folder is closed to other users.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Error("Cannot create folder ", path, ": ", std::strerror(errno));
        return false;
    }
    return true;
}

std::string Paths::AssetsFolder() {
    std::string dir = Resources::DefaultRoot();
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string Paths::Asset(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/')
        return relative;
    return AssetsFolder() + "/" + relative;
}

} // namespace eng
