#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The program's settings: `settings.json` in the assets folder, each key overridable by the
/// environment: `someKey` by MINDLOOM_SOME_KEY (lists there are comma-separated). Read on first
/// use and again when the assets folder changes. A missing or broken file gives the fallbacks.
class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    /// Numbers; a value that is not a number gives `fallback`.
    static double GetNumber(std::string_view key, double fallback);
    static float GetFloat(std::string_view key, float fallback) {
        return static_cast<float>(GetNumber(key, fallback));
    }
    /// Arrays of texts; a single text is a list of one.
    static std::vector<std::string> GetList(std::string_view key);

    /// "clockUrl" → "MINDLOOM_CLOCK_URL".
    static std::string EnvName(std::string_view key);
    /// Reads the file again.
    static void Reload();

private:
    static const nlohmann::json* Find(std::string_view key);
};

} // namespace eng
