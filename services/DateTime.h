#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A date and time as the game's records keep it: 100-nanosecond ticks since 0001-01-01 00:00
/// and whether the value is local time, UTC or unspecified. The zero value (year 1) is "unset".
class DateTime {
public:
    enum class Kind { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerHour = kTicksPerSecond * 3600;
    static constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    /// The device's local time now.
    static DateTime Now();
    static DateTime UtcNow();
    /// Nothing when a part is out of range. `fraction` is in ticks (0..9999999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fraction = 0, Kind kind = Kind::Unspecified);

    bool IsSet() const { return ticks != 0; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// Ticks past the whole second.
    std::int64_t Fraction() const { return ticks % kTicksPerSecond; }

    DateTime AddTicks(std::int64_t t) const { return {ticks + t, kind}; }
    DateTime AddSeconds(double s) const;
    DateTime AddHours(double h) const;

    /// Local and unspecified values are taken as local time; UTC converts.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    /// The round-trip text: "2026-12-23T09:43:21.1234567+01:00" for local time, "...Z" for UTC,
    /// no zone for unspecified values.
    std::string ToRoundTrip() const;
    /// Parses `text` exactly against a pattern of yyyy MM dd HH mm ss f..fffffff z zz zzz K, quoted
    /// literals and other literal characters; "O" is the round-trip pattern. A zone in the text
    /// makes the result local time, converted. Nothing when the text does not match.
    static std::optional<DateTime> ParseExact(const std::string& text, const std::string& format);

    /// Seconds the local zone is ahead of UTC at the instant `utcTicks`.
    static std::int64_t LocalOffsetSeconds(std::int64_t utcTicks);

    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
};
