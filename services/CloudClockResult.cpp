#include "services/CloudClockResult.h"

#include <nlohmann/json.hpp>

std::optional<CloudClockResult> CloudClockResult::FromJson(const std::string& text, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        if (error)
            *error = j.is_discarded() ? "the reply is not valid JSON" : "the reply is not a JSON object";
        return std::nullopt;
    }
    CloudClockResult r;
    auto text_of = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string())
            out = it->get<std::string>();
    };
    text_of("datetime", r.datetime);
    text_of("currentDateTime", r.currentDateTime);
    text_of("utcOffset", r.utcOffset);
    text_of("dayOfTheWeek", r.dayOfTheWeek);
    text_of("timeZoneName", r.timeZoneName);
    text_of("ordinalDate", r.ordinalDate);
    text_of("serviceResponse", r.serviceResponse);
    if (auto it = j.find("currentFileTime"); it != j.end() && it->is_number_integer())
        r.currentFileTime = it->get<std::int64_t>();
    return r;
}
