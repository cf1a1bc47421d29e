#pragma once

#include <cstdint>

/// The daily-reward part of the player record. Stored with the record; a new record has zeros.
class DailyRewardData {
public:
    std::int64_t lastGetTime = 0;
    std::int32_t continuesCount = 0;

    bool operator==(const DailyRewardData&) const = default;
};
