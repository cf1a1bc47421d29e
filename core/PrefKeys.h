#pragma once

#include <cstdint>
#include <string_view>

/// Keys of the stored preferences the game uses, with the defaults its readers apply.
class PrefKeys {
public:
    PrefKeys() = delete;

    /// int: 1 when the player record was created by this start (no record file was found).
    static constexpr std::string_view FIRST_LAUNCH = "firstLaunch";
    /// int: non-zero once the player accepted the rate prompt.
    static constexpr std::string_view RATED = "rated";
    /// int: first level at which the rate prompt can appear.
    static constexpr std::string_view LEVEL_CHECK_RATE = "levelCheckRate";
    static constexpr std::int32_t LEVEL_CHECK_RATE_DEFAULT = 10;
    /// int: levels between two rate prompts.
    static constexpr std::string_view LEVEL_RATE = "levelRate";
    static constexpr std::int32_t LEVEL_RATE_DEFAULT = 10;
    /// text: newest version named by the remote configuration; empty by default.
    static constexpr std::string_view LASTEST_VERSION = "lastestVersion";
    /// int: advert pacing values copied from the remote configuration; never read back.
    static constexpr std::string_view COUNT_SHOW_INTER = "countShowInter";
    static constexpr std::string_view COUNT_SHOW_INTER_AFTER_TEN = "countshowInterAfterTen";
    static constexpr std::string_view COUNT_SHOW_INTER_LOSE = "countshowInterLose";
    /// float: seconds between interstitials.
    static constexpr std::string_view LIMIT_TIME_SHOW_INTER = "limitTimeshowInter";
    static constexpr float LIMIT_TIME_SHOW_INTER_DEFAULT = 30.0f;
    /// int: running totals of advert events by kind, for analytics.
    static constexpr std::string_view TOTAL_INTER = "totalInter";
    static constexpr std::string_view TOTAL_VIDEO = "totalVideo";
    static constexpr std::string_view TOTAL_BANNER = "totalBanner";
    static constexpr std::int32_t TOTAL_ADS_DEFAULT = 1;
};
