/*
 * Turns paths relative to one assets folder into file text, parsed JSON, compiled templates and
 * typed objects. File reads go through FilePath, which decides whether a path may be opened at
 * all, while templates and typed objects sit in one process-wide cache keyed by path. A load looks
 * in that cache first, then reads the file or calls the registered loader, and stores only a
 * result that is not null. The cache has no lock, so loading, unloading and changing the root
 * belong on one thread.
 */
#include "engine/core/Resources.h"

#include "engine/core/JsonPrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace eng {

namespace {
struct Cache {
    std::string root;
    std::map<std::string, std::shared_ptr<Template>> templates;
    // The type is part of the key, so one path can be cached as two kinds of asset, and the cast
    // back from void in Load meets the type it was stored with.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> typed;
    Cache() : root(Resources::DefaultRoot()) {}
};
Cache& C() {
    static Cache c;
    return c;
}
constexpr std::streamsize kMaxFile = 64 << 20;
} // namespace

std::string Resources::DefaultRoot() {
    const char* env = std::getenv("MINDLOOM_ASSETS");
    if (env && *env)
        return env;
    // An installed program finds its assets from where it lives, whatever the working folder.
    std::error_code ec;
    // For a program at /opt/game/bin/mindloom this gives /opt/game/share/mindloom, taken only if
    // settings.json is there; if the link cannot be read, the build's own folder is used.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "mindloom";
        if (std::filesystem::is_regular_file(installed / "settings.json", ec))
            return installed.string();
    }
    return MINDLOOM_ASSETS_DIR;
}

const std::string& Resources::Root() {
    return C().root;
}
void Resources::SetRoot(std::string root) {
    C().root = std::move(root);
    // Cache keys do not include the root, so entries from the old folder have to go or they would
    // answer for the new one.
    ClearCache();
}

std::string Resources::FilePath(const std::string& relative) {
    // The test for two dots looks at the whole text, so even "a..b" is refused. A NUL would end
    // the name early when the file is opened.
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos ||
        relative.find('\0') != std::string::npos)
        return {};
    return C().root + "/" + relative;
}

bool Resources::ReadTextQuietly(const std::string& relative, std::string& out, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    std::string path = FilePath(relative);
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamsize size = in.tellg();
    if (size < 0 || size > kMaxFile) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    in.seekg(0);
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), size);
    return static_cast<bool>(in);
}

bool Resources::ReadText(const std::string& relative, std::string& out) {
    bool tooLarge = false;
    if (ReadTextQuietly(relative, out, &tooLarge))
        return true;
    if (tooLarge)
        Log::Error(FilePath(relative), ": file too large");
    return false;
}

bool Resources::ReadJson(const std::string& relative, Json& out, bool* missing) {
    if (missing)
        *missing = false;
    if (auto ahead = JsonPrefetch::Take(relative)) {
        out = std::move(*ahead);
        return true;
    }
    std::string text;
    // Any failed read counts as missing, while a syntax error leaves the flag false, so a caller
    // can tell the two apart.
    if (!ReadText(relative, text)) {
        if (missing)
            *missing = true;
        return false;
    }
    return ParseJson(text, relative, out);
}

std::shared_ptr<Template> Resources::LoadTemplate(const std::string& path) {
    return LoadTemplate(path, {});
}

std::shared_ptr<Template> Resources::LoadTemplate(const std::string& path,
                                                  const std::vector<std::string>& stack) {
    auto& c = C();
    if (auto it = c.templates.find(path); it != c.templates.end())
        return it->second;
    std::string file = path + ".json";
    Json j;
    if (!ReadJson(file, j))
        return nullptr;
    LoadContext ctx;
    ctx.file = file;
    ctx.loadingStack = stack;
    // The chain grows by this path, so templates nested inside see each one still being compiled.
    ctx.loadingStack.push_back(path);
    auto t = Template::Compile(std::move(j), ctx);
    if (t)
        c.templates[path] = t;
    return t;
}

std::unordered_map<std::type_index, Resources::AnyLoader>& Resources::Loaders() {
    static std::unordered_map<std::type_index, AnyLoader> loaders;
    return loaders;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& path) {
    auto& c = C();
    auto key = std::make_pair(type, path);
    if (auto it = c.typed.find(key); it != c.typed.end())
        return it->second;
    auto l = Loaders().find(type);
    if (l == Loaders().end()) {
        Log::Error("no loader for resource ", path);
        return nullptr;
    }
    auto r = l->second(path);
    if (r)
        c.typed[key] = r;
    return r;
}

void Resources::UnloadUnusedAssets() {
    auto& c = C();
    // Templates may hold other templates and typed assets: repeat until nothing more goes.
    for (bool changed = true; changed;) {
        // If template a is held only by template b, the first pass keeps a at count 2 and erases
        // b; that drops a to 1, and the second pass takes it.
        changed = false;
        for (auto it = c.templates.begin(); it != c.templates.end();)
            if (it->second.use_count() == 1) {
                it = c.templates.erase(it);
                changed = true;
            } else {
                ++it;
            }
        for (auto it = c.typed.begin(); it != c.typed.end();)
            if (it->second.use_count() == 1) {
                it = c.typed.erase(it);
                changed = true;
            } else {
                ++it;
            }
    }
}

size_t Resources::CachedCount() {
    return C().templates.size() + C().typed.size();
}
void Resources::ClearCache() {
    C().templates.clear();
    C().typed.clear();
}

} // namespace eng
