// The player record reader: whatever it accepts must write back and read again to the same bytes.
#include "core/UserData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<UserData> record = UserData::Deserialize(bytes);
    if (!record)
        return 0;
    std::string written = record->Serialize();
    std::optional<UserData> again = UserData::Deserialize(written);
    if (!again || again->Serialize() != written)
        std::abort();
    // Loading brings any value into range, and a record in range stays as it is.
    UserData ranged = *record;
    ranged.BringIntoRange();
    if (!ranged.BringIntoRange().empty())
        std::abort();
    return 0;
}
