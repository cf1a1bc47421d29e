#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Template;

/// Assets by resource path, relative to the assets folder ("puzzlora/Level 12" is
/// assets/puzzlora/Level 12.json). Loaded things are cached; UnloadUnusedAssets drops the ones that
/// nothing else holds any more.
class Resources {
public:
    /// The assets folder: $MINDLOOM_ASSETS, else the installed one beside the program
    /// (`<prefix>/share/mindloom` for `<prefix>/bin/mindloom`), else the one the build was made from.
    static const std::string& Root();
    static void SetRoot(std::string root);
    /// Root() as found at start, before any SetRoot: read afresh at each call.
    static std::string DefaultRoot();
    /// Absolute file path of a resource file (`relative` includes the extension). Paths that climb
    /// out of the assets folder ("..", absolute) are refused: empty result.
    static std::string FilePath(const std::string& relative);

    /// Reads a whole file under the assets folder (bounded to 64 MiB). False when missing.
    static bool ReadText(const std::string& relative, std::string& out);
    /// The same without logging, safe on any thread; `tooLarge` tells a file past the bound.
    static bool ReadTextQuietly(const std::string& relative, std::string& out, bool* tooLarge = nullptr);
    /// A JSON file under the assets folder, as read ahead by JsonPrefetch or else read now (a syntax
    /// error logged). False when it is missing (not logged) or not valid JSON.
    static bool ReadJson(const std::string& relative, nlohmann::json& out, bool* missing = nullptr);

    /// A template by resource path (".json" appended); null after logging when missing or bad.
    static std::shared_ptr<Template> LoadTemplate(const std::string& path);
    /// The same, as part of another template's compilation (for nesting cycle checks).
    static std::shared_ptr<Template> LoadTemplate(const std::string& path,
                                                  const std::vector<std::string>& stack);

    /// Typed resources (sprites, clips): a loader per type, registered by the module that owns it.
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
    template <class T> static void SetLoader(Loader<T> loader) {
        Loaders()[typeid(T)] = [loader](const std::string& p) {
            return std::static_pointer_cast<void>(loader(p));
        };
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }

    /// Drops cached entries nobody else holds (templates too).
    static void UnloadUnusedAssets();
    /// Cached entries, for tests and statistics.
    static size_t CachedCount();
    static void ClearCache();

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::unordered_map<std::type_index, AnyLoader>& Loaders();
    static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path);
};

} // namespace eng
