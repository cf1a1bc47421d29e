#include "engine/core/JsonPrefetch.h"

namespace eng {

// A page has one thread: scenes are read when they load.
void JsonPrefetch::Start(std::vector<std::string>) {}

std::optional<nlohmann::json> JsonPrefetch::Take(const std::string&) {
    return std::nullopt;
}

void JsonPrefetch::Stop() {}

} // namespace eng
