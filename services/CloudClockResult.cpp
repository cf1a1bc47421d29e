/*
 * Turns a time service's reply text into plain fields. Only text that is not a JSON object is
 * refused; which fields must be present is left to the caller.
 */
#include "services/CloudClockResult.h"

#include "engine/core/JsonText.h"
#include <nlohmann/json.hpp>

std::optional<CloudClockResult> CloudClockResult::FromJson(const std::string& text, std::string* error) {
    nlohmann::json j;
    if (!eng::ParseJsonText(text, j)) {
        if (error)
            *error = "the reply is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error)
            *error = "the reply is not a JSON object";
        return std::nullopt;
    }
    CloudClockResult r;
    // The type is checked first because the JSON library throws when a value is read as the wrong
    // type; a null or a number leaves the field empty.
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
    // A number written with a fraction or exponent is not an integer to the library, so the field
    // stays 0.
    if (auto it = j.find("currentFileTime"); it != j.end() && it->is_number_integer())
        r.currentFileTime = it->get<std::int64_t>();
    return r;
}
