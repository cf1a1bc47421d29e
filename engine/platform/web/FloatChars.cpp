/*
 * Prints a float or double with more and more digits until the text reads back as the same value,
 * and builds both std::to_chars overloads on that.
 */
#include "engine/platform/web/FloatChars.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The fewest significant digits that read back as the same value.
template <class T> std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
    char text[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Floats are read with strtof, since going through double could round twice.
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                            : static_cast<T>(std::strtod(text, nullptr));
        // NaN never equals itself, so the second test ends its loop at once.
        if (back == value || value != value)
            break;
    }
    if (n < 0 || n > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}
} // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
to_chars_result to_chars(char* first, char* last, float value) {
    // 9 digits are enough for any float, 17 for any double.
    return Shortest(first, last, value, 9);
}
to_chars_result to_chars(char* first, char* last, double value) {
    return Shortest(first, last, value, 17);
}
_LIBCPP_END_NAMESPACE_STD
