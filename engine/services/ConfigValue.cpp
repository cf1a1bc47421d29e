/*
 * Reads configuration text as an integer, a number or a flag. A number counts only if parsing
 * reaches the end of the text, so "12abc" reads as 0.
 */
#include "engine/services/ConfigValue.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace eng {

std::int64_t ConfigValue::LongValue() const {
    if (text.empty())
        return 0;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == 0 && end && *end == '\0')
        return v;
    // "3.0" style numbers still read as their integer part.
    double d = DoubleValue();
    // The bounds lie just inside the 64-bit range, so the cast is defined; NaN fails both
    // comparisons and gives 0.
    if (d >= -9.2e18 && d <= 9.2e18)
        return static_cast<std::int64_t>(d);
    return 0;
}

double ConfigValue::DoubleValue() const {
    if (text.empty())
        return 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? d : 0;
}

bool ConfigValue::BooleanValue() const {
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (strcasecmp(text.c_str(), t) == 0)
            return true;
    return false;
}

} // namespace eng
