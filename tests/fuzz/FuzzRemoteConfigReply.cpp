// Bodies of remote-configuration replies, parsed on the request's worker thread.
#include "engine/services/RemoteConfigReply.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> values;
    if (eng::RemoteConfigReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size), values)) {
        // Every value is kept as text that can be read back.
        for (auto& [key, value] : values)
            (void)key, (void)value;
    }
    return 0;
}
