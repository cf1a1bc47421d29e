// Scenario files as --scenario reads them.
#include "app/Scenario.h"
#include "engine/core/JsonText.h"

#include <cstdint>
#include <string>

// Feeds arbitrary bytes through the JSON parser and, when they parse, hands the value to the
// scenario parser, ignoring its verdict.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json steps;
    if (!eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), steps))
        return 0;
    std::string error;
    (void)Scenario::Parse(steps, error);
    return 0;
}
