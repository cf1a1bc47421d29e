#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace eng {

/// Deepest nesting of arrays and objects taken from any JSON text. Our own files nest less than
/// 20 deep; deeper text is refused before anything walks it, because dumping, copying and
/// comparing a value recurse once per level and a hostile text would overflow the stack.
inline constexpr int kMaxJsonDepth = 200;

/// True when no array or object in `text` opens deeper than `maxDepth` levels (brackets inside
/// strings do not count). Says nothing about whether the text is valid JSON.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses `text` without exceptions. Text that is not valid JSON or nests deeper than
/// `maxDepth` gives false, with the reason in `error` when one is given; `out` is then null.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string* error = nullptr,
                   int maxDepth = kMaxJsonDepth);

} // namespace eng
