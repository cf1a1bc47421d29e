#pragma once

#include <map>
#include <string>
#include <variant>

/// The parameters handed to a panel when it is activated: "force_close" (bool, always),
/// "checkRate" (bool), "message_type" (int 0..2), "close_on_home" (bool, absent means true).
using ParamValue = std::variant<bool, int, float, std::string>;
using ParamDatas = std::map<std::string, ParamValue>;

/// A bool entry, or `fallback` when absent or of another type.
inline bool ParamBool(const ParamDatas& p, const std::string& key, bool fallback = false) {
    auto it = p.find(key);
    if (it == p.end())
        return fallback;
    if (auto* b = std::get_if<bool>(&it->second))
        return *b;
    return fallback;
}

inline int ParamInt(const ParamDatas& p, const std::string& key, int fallback = 0) {
    auto it = p.find(key);
    if (it == p.end())
        return fallback;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}
