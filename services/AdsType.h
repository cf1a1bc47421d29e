/*
 * Gives each advert kind one name, kept in a single table that the engine's name lookup and the
 * plain function below both read.
 */
#pragma once

#include "engine/core/Reflection.h"

#include <cstdint>

/// The advert kind reported to analytics.
enum class AdsType : int32_t {
    Banner = 0,
    Video = 1,
    InterWin = 2,
    InterLose = 3,
};

template <> struct eng::EnumNames<AdsType> {
    static constexpr std::pair<const char*, AdsType> names[] = {
        {"Banner", AdsType::Banner},
        {"Video", AdsType::Video},
        {"InterWin", AdsType::InterWin},
        {"InterLose", AdsType::InterLose},
    };
};

/// "Banner", "Video", "InterWin" or "InterLose".
inline const char* AdsTypeName(AdsType t) {
    for (auto& [name, value] : eng::EnumNames<AdsType>::names)
        if (value == t)
            return name;
    // Reached only by a value outside the four kinds, such as AdsType(7).
    return "None";
}
