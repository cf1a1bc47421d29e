/*
 * Looks settings up in the environment first, then in a cached settings.json, then in the caller's
 * fallback. File lookups go through EnsureRead, which reloads the cache when the resource root has
 * changed.
 */
#include "engine/services/Settings.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cctype>
#include <cstdlib>

namespace eng {

namespace {
struct Loaded {
    std::string root;
    bool read = false;
    nlohmann::json values = nlohmann::json::object();
};
Loaded& L() {
    static Loaded l;
    return l;
}

void EnsureRead() {
    Loaded& l = L();
    if (l.read && l.root == Resources::Root())
        return;
    // Marked as read before trying, so a missing or broken file is not read again on each lookup.
    l.read = true;
    l.root = Resources::Root();
    // Emptied first, so values from the previous root cannot survive a failed read.
    l.values = nlohmann::json::object();
    std::string text;
    if (!Resources::ReadText("settings.json", text))
        return;
    nlohmann::json j;
    if (!ParseJsonText(text, j) || !j.is_object()) {
        Log::Error("settings.json: not a JSON object; using the built-in settings");
        return;
    }
    l.values = std::move(j);
}

const char* Env(std::string_view key) {
    const char* v = std::getenv(Settings::EnvName(key).c_str());
    // A variable set to an empty text counts as unset.
    return v && *v ? v : nullptr;
}
} // namespace

std::string Settings::EnvName(std::string_view key) {
    std::string out = "MINDLOOM_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = key[i];
        // An underscore goes only where a capital follows a non-capital: "adLoadSeconds" gives
        // AD_LOAD_SECONDS and "appID" gives APP_ID after the prefix.
        if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(key[i - 1])))
            out += '_';
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

void Settings::Reload() {
    L().read = false;
    EnsureRead();
}

// The pointer goes into the cached document, so use it before anything can trigger another read.
const nlohmann::json* Settings::Find(std::string_view key) {
    EnsureRead();
    auto it = L().values.find(std::string(key));
    return it == L().values.end() ? nullptr : &*it;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    if (const char* v = Env(key))
        return v;
    const nlohmann::json* j = Find(key);
    if (j && j->is_string())
        return j->get<std::string>();
    return std::string(fallback);
}

double Settings::GetNumber(std::string_view key, double fallback) {
    if (const char* v = Env(key)) {
        char* end = nullptr;
        double d = std::strtod(v, &end);
        // The whole text must be a number: "2.5" is taken, while "2s" is logged and the file's
        // value is tried next.
        if (end && *end == '\0')
            return d;
        Log::Warning(EnvName(key), " is not a number: ", v);
    }
    const nlohmann::json* j = Find(key);
    if (j && j->is_number())
        return j->get<double>();
    return fallback;
}

std::vector<std::string> Settings::GetList(std::string_view key) {
    std::vector<std::string> out;
    if (const char* v = Env(key)) {
        std::string s = v;
        size_t start = 0;
        // "a,,b," gives a and b, since empty parts are dropped; spaces are kept. `<=` allows the
        // empty part after a final comma.
        while (start <= s.size()) {
            size_t comma = s.find(',', start);
            std::string part =
                s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!part.empty())
                out.push_back(part);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // The environment's list replaces the file's list rather than adding to it.
        return out;
    }
    const nlohmann::json* j = Find(key);
    if (j && j->is_string())
        out.push_back(j->get<std::string>());
    else if (j && j->is_array())
        for (auto& item : *j)
            if (item.is_string())
                out.push_back(item.get<std::string>());
    return out;
}

} // namespace eng
