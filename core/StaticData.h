#pragma once

#include "core/UserData.h"

#include <cstdint>

/// Run-wide game state shared by every screen; never instantiated.
class StaticData {
public:
    StaticData() = delete;

    /// The one player record of the run, loaded by the loading scene and changed in place.
    static inline UserData userData;
    /// The level being played, or the last one played.
    static inline std::int32_t playLevel = 0;
    /// Set once every level is won; the next level is then picked at random for the rest of the run.
    static inline bool randomMode = false;
};
