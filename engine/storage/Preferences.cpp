/*
 * Keeps integers, floats and texts in three in-memory maps and mirrors them to one JSON file.
 * Getters and setters reach the single static store through Current(), which loads the file on
 * first use or when the data folder changes. A change edits the maps first and then rewrites the
 * whole file through Save(). A failed write leaves the new value in memory and sets a flag, so
 * that even a later call that changes nothing tries the write again.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Application.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace eng {

namespace {

// 1 MiB, 1,048,576 bytes: the limit passed to the read in Load(). A file reported as too large is
// moved aside, not parsed in part.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// A key lives in at most one of the three maps: Load() settles conflicts found in the file and
// DropOthers() clears the other types on a set. The transparent std::less<> lets find() and
// count() take a string_view without building a string.
struct Store {
    bool loaded = false;
    bool unsaved = false; // the last write failed: the file lags behind memory
    // The folder the maps belong to. Current() compares it with the application's path to notice a
    // change, and Save() writes here.
    std::string folder;
    std::map<std::string, std::int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;

    void Clear() {
        ints.clear();
        floats.clear();
        strings.clear();
    }
};

Store& State() {
    static Store store;
    return store;
}

std::string PathIn(const std::string& folder) {
    return folder + "/prefs.json";
}

// A file we cannot use is kept aside so the next write does not destroy what it held.
void KeepAside(const std::string& path, const std::string& why) {
    std::string bad = path + ".bad";
    if (std::rename(path.c_str(), bad.c_str()) == 0)
        Log::Error("preferences file ", path, " is damaged (", why, "); kept as ", bad);
    else
        Log::Error("preferences file ", path, " is damaged (", why, ") and could not be moved aside");
}

// `check` both tests an entry and stores it. When it returns false, that entry alone is skipped
// with a warning and the rest of the section still loads. A missing section is normal and stays
// silent.
template <class Check> void LoadSection(const nlohmann::json& root, const char* section, Check check) {
    auto it = root.find(section);
    if (it == root.end())
        return;
    if (!it->is_object()) {
        Log::Warning("preferences: \"", section, "\" is not an object; ignored");
        return;
    }
    for (auto& [key, value] : it->items()) {
        if (!check(key, value))
            Log::Warning("preferences: ", section, ".", key, " has the wrong type; ignored");
    }
}

// Expects s.folder to be set already. The maps are emptied first, so every early return leaves an
// empty store and the getters answer with their fallbacks.
void Load(Store& s) {
    s.Clear();
    s.unsaved = false;
    const std::string path = PathIn(s.folder);
    AtomicFile::RemoveLeftovers(path);
    std::string text;
    AtomicFile::ReadStatus status = AtomicFile::Read(path, kMaxFileBytes, text);
    // No file is the ordinary first start, so nothing is logged or moved aside.
    if (status == AtomicFile::ReadStatus::Missing)
        return;
    if (status == AtomicFile::ReadStatus::TooLarge) {
        KeepAside(path, "too large");
        return;
    }
    if (status == AtomicFile::ReadStatus::Failed) {
        KeepAside(path, "cannot be read");
        return;
    }
    nlohmann::json root;
    if (!ParseJsonText(text, root) || !root.is_object()) {
        KeepAside(path, "not a JSON object");
        return;
    }
    // Unknown sections are not kept in memory, so the next Save() writes the file without them.
    for (auto& [section, value] : root.items()) {
        if (section != "ints" && section != "floats" && section != "strings")
            Log::Warning("preferences: unknown section \"", section, "\"; ignored");
        (void)value;
    }
    LoadSection(root, "ints", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_number_integer())
            return false;
        // The parser holds non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type before narrowing. 2147483648 is refused by the first test
        // and -2147483649 by the second, instead of wrapping around.
        if (v.is_number_unsigned()
                ? v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max())
                : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                   v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
            return false;
        s.ints[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
        return true;
    });
    LoadSection(root, "floats", [&](const std::string& key, const nlohmann::json& v) {
        // Whole numbers are accepted too, so a hand-written 2 loads as 2.0f.
        if (!v.is_number())
            return false;
        double d = v.get<double>();
        // Tested after narrowing: 1e39 is finite as a double but not as a float, and is refused.
        if (!std::isfinite(static_cast<float>(d)))
            return false;
        s.floats[key] = static_cast<float>(d);
        return true;
    });
    LoadSection(root, "strings", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_string())
            return false;
        s.strings[key] = v.get<std::string>();
        return true;
    });
    // A key in two sections is ambiguous; the first type wins, as a setter would have left it.
    for (const auto& [key, value] : s.ints) {
        // The counts are added rather than joined with ||, which would skip the second erase when
        // the first one succeeded.
        if (s.floats.erase(key) + s.strings.erase(key))
            Log::Warning("preferences: ", key, " is stored with two types; keeping the integer");
    }
    for (const auto& [key, value] : s.floats) {
        if (s.strings.erase(key))
            Log::Warning("preferences: ", key, " is stored with two types; keeping the float");
    }
}

// Folder and flag are set before Load(), which takes its path from s.folder. The flag is set even
// if loading then fails, so a damaged file is not read again on each call. A changed folder
// discards the values of the old one, including those that were never written.
Store& Current() {
    Store& s = State();
    const std::string& folder = Application::PersistentDataPath();
    if (!s.loaded || s.folder != folder) {
        s.folder = folder;
        s.loaded = true;
        Load(s);
    }
    return s;
}

// The double whose shortest text is the float's shortest text, so 0.1f is stored as 0.1 and still
// reads back as the same float.
double ShortestDouble(float value) {
    // to_chars without a precision gives the shortest text that reads back as the same float,
    // "0.1" for 0.1f; a plain cast to double would be stored as 0.10000000149011612. The buffer is
    // not null-terminated, so the string is built up to result.ptr.
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// All three sections are written even when empty. The maps are sorted, so equal contents give
// equal text.
std::string Serialize(const Store& s) {
    nlohmann::json root = {{"ints", nlohmann::json::object()},
                           {"floats", nlohmann::json::object()},
                           {"strings", nlohmann::json::object()}};
    for (const auto& [k, v] : s.ints)
        root["ints"][k] = v;
    for (const auto& [k, v] : s.floats)
        root["floats"][k] = ShortestDouble(v);
    for (const auto& [k, v] : s.strings)
        root["strings"][k] = v;
    // Invalid UTF-8 in a text is replaced rather than failing the whole file.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The validator applies the same test as Load(), parsable and an object, to the bytes to be
// written. The result goes into `unsaved`, which a later successful write clears.
bool Save(Store& s) {
    AtomicFile::Options options;
    options.validate = [](std::string_view bytes) {
        nlohmann::json back;
        return ParseJsonText(bytes, back) && back.is_object();
    };
    s.unsaved = !AtomicFile::Write(PathIn(s.folder), Serialize(s), options);
    return !s.unsaved;
}

// Drops `key` from every map but the one of type T.
template <class T> void DropOthers(Store& s, std::string_view key) {
    // With T = void all three branches are compiled in, which is how DeleteKey() removes a key of
    // any type. Erasing goes through find() because std::map::erase takes no string_view before
    // C++23.
    if constexpr (!std::is_same_v<T, std::int32_t>) {
        if (auto it = s.ints.find(key); it != s.ints.end())
            s.ints.erase(it);
    }
    if constexpr (!std::is_same_v<T, float>) {
        if (auto it = s.floats.find(key); it != s.floats.end())
            s.floats.erase(it);
    }
    if constexpr (!std::is_same_v<T, std::string>) {
        if (auto it = s.strings.find(key); it != s.strings.end())
            s.strings.erase(it);
    }
}

// `member` must point to the map whose value type is T, since DropOthers<T> spares just that map.
template <class T, class Map> bool SetValue(Map Store::*member, std::string_view key, T value) {
    Store& s = Current();
    Map& map = s.*member;
    auto it = map.find(key);
    // An equal value costs no write, unless the last write failed; then the call is used to bring
    // the file up to date.
    if (it != map.end() && it->second == value)
        return s.unsaved ? Save(s) : true;
    // `it` stays valid here because the map it points into is the one left alone.
    DropOthers<T>(s, key);
    if (it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(key), std::move(value));
    return Save(s);
}

} // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) {
    Store& s = Current();
    auto it = s.ints.find(key);
    return it == s.ints.end() ? fallback : it->second;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    Store& s = Current();
    auto it = s.floats.find(key);
    return it == s.floats.end() ? fallback : it->second;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    Store& s = Current();
    auto it = s.strings.find(key);
    return it == s.strings.end() ? std::string(fallback) : it->second;
}

bool Preferences::SetInt(std::string_view key, std::int32_t value) {
    return SetValue<std::int32_t>(&Store::ints, key, value);
}

bool Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; the library would write null, which Load() rejects as a wrong
    // type.
    if (!std::isfinite(value)) {
        Log::Warning("preferences: ", key, " refused a non-finite value");
        return false;
    }
    return SetValue<float>(&Store::floats, key, value);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return SetValue<std::string>(&Store::strings, key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    Store& s = Current();
    return s.ints.count(key) || s.floats.count(key) || s.strings.count(key);
}

bool Preferences::DeleteKey(std::string_view key) {
    Store& s = Current();
    // Deleting a missing key counts as success, but a pending failed write is still retried.
    if (!HasKey(key))
        return s.unsaved ? Save(s) : true;
    DropOthers<void>(s, key);
    return Save(s);
}

// Writes even when the store was already empty. On a failed write the maps stay cleared and false
// is returned.
bool Preferences::DeleteAll() {
    Store& s = Current();
    s.Clear();
    return Save(s);
}

// One flat object is enough because no key is in two maps.
nlohmann::json Preferences::ToJson() {
    Store& s = Current();
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : s.ints)
        out[k] = v;
    for (const auto& [k, v] : s.floats)
        out[k] = ShortestDouble(v);
    for (const auto& [k, v] : s.strings)
        out[k] = v;
    return out;
}

// Uses State() rather than Current(), which might load the file just before it is loaded again
// here. Values that never reached the file are lost.
void Preferences::Reload() {
    Store& s = State();
    s.folder = Application::PersistentDataPath();
    s.loaded = true;
    Load(s);
}

std::string Preferences::FilePath() {
    return PathIn(Application::PersistentDataPath());
}

} // namespace eng
