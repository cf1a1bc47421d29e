/*
 * Turns a reply body into a flat text map, unwrapping an "entries" object when there is one.
 */
#include "engine/services/RemoteConfigReply.h"

#include "engine/core/JsonText.h"

namespace eng {

bool RemoteConfigReply::Parse(std::string_view body, std::map<std::string, std::string>& values) {
    nlohmann::json j;
    if (!ParseJsonText(body, j))
        return false;
    if (j.is_object() && j.contains("entries") && j["entries"].is_object()) {
        // Moved out through a local, because assigning to `j` destroys the object that holds the
        // entries.
        nlohmann::json entries = std::move(j["entries"]);
        j = std::move(entries);
    }
    if (!j.is_object())
        return false;
    std::map<std::string, std::string> parsed;
    // For example "hi" is stored as hi, and true as the text true; invalid UTF-8 is replaced
    // rather than making dump throw.
    for (auto it = j.begin(); it != j.end(); ++it)
        parsed[it.key()] = it->is_string()
                               ? it->get<std::string>()
                               : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    values = std::move(parsed);
    return true;
}

} // namespace eng
