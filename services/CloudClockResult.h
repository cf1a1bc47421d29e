#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A world-time service's JSON reply; field names are the JSON keys. Only `currentDateTime` and
/// `datetime` are used.
class CloudClockResult {
public:
    std::string datetime;
    std::string currentDateTime;
    std::string utcOffset;
    std::string dayOfTheWeek;
    std::string timeZoneName;
    std::int64_t currentFileTime = 0;
    std::string ordinalDate;
    std::string serviceResponse;

    /// Reads a JSON object; absent keys and keys of another type stay empty. Nothing (with
    /// `error` set) when the text is not a JSON object.
    static std::optional<CloudClockResult> FromJson(const std::string& text, std::string* error = nullptr);
};
