#pragma once

// The browser toolchain's C++ library declares std::to_chars for floating point but does not
// have it; these fill the gap with the same shortest round-trip text, so the same code builds.
#include <charconv>

_LIBCPP_BEGIN_NAMESPACE_STD
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
_LIBCPP_END_NAMESPACE_STD
