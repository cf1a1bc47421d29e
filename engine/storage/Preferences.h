#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// The stored key/value preferences: integers, floats and texts under text keys, kept in
/// `<data folder>/prefs.json` as {"ints": {...}, "floats": {...}, "strings": {...}}. A key holds
/// one value of one type; setting it with another type replaces it. Every change is written
/// through (atomically, mode 0600) before the setter returns. The file is read on first use, and
/// again whenever the data folder has changed since.
class Preferences {
public:
    /// Each getter returns `fallback` when the key is missing or holds another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    /// Each setter returns false (the value stays in memory for this run) when the file could not
    /// be written; non-finite floats are refused.
    static bool SetInt(std::string_view key, std::int32_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    /// Every stored key with its value in one flat map, for reports.
    static nlohmann::json ToJson();

    /// Reads the file again (as at the next start of the program).
    static void Reload();
    /// Path of the preferences file in the current data folder.
    static std::string FilePath();
};

} // namespace eng
