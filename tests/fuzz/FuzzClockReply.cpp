// Replies of the world-time service: the JSON object, then its time text against the clock's
// pattern, as the daily rewards read them.
#include "services/CloudClock.h"
#include "services/CloudClockResult.h"
#include "services/DateTime.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<CloudClockResult> r = CloudClockResult::FromJson(text, &error);
    if (!r)
        return 0;
    static const CloudClock clock;
    for (const std::string& when : {r->currentDateTime, r->datetime}) {
        if (std::optional<DateTime> t = DateTime::ParseExact(when, clock.timeFormat))
            (void)t->ToLocalTime();
        (void)DateTime::ParseExact(when, "o");
    }
    return 0;
}
