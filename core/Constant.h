#pragma once

#include <cstdint>

/// The game's fixed numbers.
class Constant {
public:
    Constant() = delete;

    /// Number of playable levels; progress never goes past TOTAL_LEVEL + 1.
    static constexpr std::int32_t TOTAL_LEVEL = 85;
    /// Seconds over which the paced level pre-loader spreads its work.
    static constexpr float LOADING_TIME = 0.5f;
    /// Level buttons on one page of the level selection.
    static constexpr std::int32_t LEVEL_ON_PAGE = 12;
    /// Level templates the loading scene pre-loads; 0 means none.
    static constexpr std::int32_t TOTAL_LEVEL_CACHE = 0;
};
