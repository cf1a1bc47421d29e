/*
 * Implements calendar arithmetic, time-zone conversion and exact text parsing on a single count of
 * 100-nanosecond ticks. Calendar parts are computed from the ticks on demand through std::chrono's
 * civil calendar, and FromParts goes the other way after checking ranges. Zone conversions all
 * rest on LocalOffsetSeconds, which asks the system for the offset at a given UTC instant.
 * ToRoundTrip and ParseExact with "O" are counterparts, so a written value can be read back.
 */
#include "services/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

// Counts days from 1970-01-01, negative before it: 1970-01-02 gives 1.
std::int64_t DaysFromCivil(int y, int m, int d) {
    return sys_days(year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)})
        .time_since_epoch()
        .count();
}

year_month_day Civil(std::int64_t ticks) {
    // Shifts the day count from year 1 to 1970. The epoch lies 719162 days after 0001-01-01, so
    // ticks within day 719162 give 0, which is 1970-01-01.
    std::int64_t unixDays =
        (ticks / DateTime::kTicksPerDay) - DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
    return year_month_day(sys_days(days(unixDays)));
}

// Reads exactly `count` decimal digits. `pos` and `out` change only on success, so a caller can
// try an optional digit and carry on from the same place.
bool Digits(const std::string& s, size_t& pos, int count, int& out) {
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

/// "+hh:mm" / "-hh:mm" (zzz), "+hh" (zz) or "+h" / "+hh" (z) into seconds.
bool Offset(const std::string& s, size_t& pos, int letters, int& seconds) {
    if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-'))
        return false;
    int sign = s[pos] == '-' ? -1 : 1;
    ++pos;
    int h = 0, m = 0;
    // A single z takes one digit and a second if there is one: "+5" is 5 hours and "+12" is 12.
    if (letters == 1) {
        if (!Digits(s, pos, 1, h))
            return false;
        int h2 = 0;
        size_t p2 = pos;
        if (Digits(s, p2, 1, h2)) {
            h = h * 10 + h2;
            pos = p2;
        }
    } else if (!Digits(s, pos, 2, h)) {
        return false;
    }
    if (letters >= 3) {
        if (pos >= s.size() || s[pos] != ':')
            return false;
        ++pos;
        if (!Digits(s, pos, 2, m) || m > 59)
            return false;
    }
    if (h > 14)
        return false;
    // The sign applies to hours and minutes together: "-05:30" gives -(18000 + 1800) = -19800
    // seconds.
    seconds = sign * (h * 3600 + m * 60);
    return true;
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction,
                                            Kind kind) {
    // The range test comes before the casts to unsigned below, which would turn a negative month
    // or day into a large number. A seconds value of 60 is refused, so leap seconds are not
    // accepted.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59 || fraction < 0 || fraction >= kTicksPerSecond)
        return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days that the particular month lacks, such as 30 February, or 29 February outside a
    // leap year; the test above sets no upper limit for the day.
    if (!ymd.ok())
        return std::nullopt;
    std::int64_t dayTicks = (DaysFromCivil(y, mo, d) + kUnixEpochTicks / kTicksPerDay) * kTicksPerDay;
    return DateTime{dayTicks + (h * 3600LL + mi * 60LL + s) * kTicksPerSecond + fraction, kind};
}

DateTime DateTime::UtcNow() {
    // The system clock counts from 1970 without a zone; a tick is 100 nanoseconds, hence the
    // division by 100 below.
    auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return {kUnixEpochTicks + since / 100, Kind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(Civil(ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks).day()));
}
int DateTime::Hour() const {
    return static_cast<int>((ticks % kTicksPerDay) / kTicksPerHour);
}
int DateTime::Minute() const {
    // The remainder drops the whole hours first. At 09:43:21 it holds 2601 seconds' worth of
    // ticks, and dividing by one minute leaves 43.
    return static_cast<int>((ticks % kTicksPerHour) / (60 * kTicksPerSecond));
}
int DateTime::Second() const {
    return static_cast<int>((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond);
}

DateTime DateTime::AddSeconds(double s) const {
    // Rounds to the nearest tick instead of truncating, so many small frame steps added one after
    // another do not all err in the same direction.
    return AddTicks(static_cast<std::int64_t>(std::llround(s * kTicksPerSecond)));
}
DateTime DateTime::AddHours(double h) const {
    return AddTicks(static_cast<std::int64_t>(std::llround(h * kTicksPerHour)));
}

std::int64_t DateTime::LocalOffsetSeconds(std::int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    // If the system cannot convert the instant, the offset is 0 and local time equals UTC.
    if (!localtime_r(&t, &local))
        return 0;
    // Includes daylight saving as it applies at this instant, so the result can differ between two
    // dates in the same zone.
    return local.tm_gmtoff;
}

DateTime DateTime::ToLocalTime() const {
    // Local and unspecified values keep their ticks and are only labelled Local.
    if (kind != Kind::Utc)
        return {ticks, Kind::Local};
    std::int64_t t = ticks + LocalOffsetSeconds(ticks) * kTicksPerSecond;
    // Near year 1 or the end of 9999 the offset could push the value outside the representable
    // range, so it is clamped.
    return {std::clamp<std::int64_t>(t, 0, kMaxTicks), Kind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == Kind::Utc)
        return *this;
    // The offset that applies at the local instant: found from a first guess.
    std::int64_t guess = ticks - LocalOffsetSeconds(ticks) * kTicksPerSecond;
    // The guess read the offset as if the local ticks were UTC, which can fall on the wrong side
    // of a daylight-saving change. If a zone goes from +1 to +2 at 01:00 UTC, local 01:30 first
    // gets +2 and the guess 23:30; the offset there is +1, giving the correct 00:30.
    std::int64_t t = ticks - LocalOffsetSeconds(guess) * kTicksPerSecond;
    return {std::clamp<std::int64_t>(t, 0, kMaxTicks), Kind::Utc};
}

std::string DateTime::ToRoundTrip() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", Year(), Month(), Day(), Hour(),
                  Minute(), Second(), static_cast<long long>(Fraction()));
    std::string out = buf;
    if (kind == Kind::Utc) {
        out += 'Z';
    } else if (kind == Kind::Local) {
        // The offset lookup expects a UTC instant, so the value is converted first. Sign and
        // magnitude are then printed separately: -210 minutes becomes "-03:30", where plain
        // division would put a second minus before the minutes.
        long long off = LocalOffsetSeconds(ToUniversalTime().ticks) / 60;
        char zone[48];
        std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", off < 0 ? '-' : '+', std::llabs(off) / 60,
                      std::llabs(off) % 60);
        out += zone;
    }
    return out;
}

// Walks the pattern in runs of equal characters while `pos` moves through the text. Each case
// consumes its part or gives up with nullopt, and `pos` never passes the end of the text, which
// the compare call for quoted literals relies on.
std::optional<DateTime> DateTime::ParseExact(const std::string& text, const std::string& formatIn) {
    std::string format =
        formatIn == "O" || formatIn == "o" ? "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK" : formatIn;
    // Parts the pattern does not mention keep these values, so a pattern with only a time yields
    // that time on 0001-01-01.
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    std::int64_t fraction = 0;
    std::optional<int> offset;
    bool utc = false;
    size_t pos = 0;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c) {
        case 'y':
            if (run != 4 || !Digits(text, pos, 4, y))
                return std::nullopt;
            break;
        case 'M':
            if (run != 2 || !Digits(text, pos, 2, mo))
                return std::nullopt;
            break;
        case 'd':
            if (run != 2 || !Digits(text, pos, 2, d))
                return std::nullopt;
            break;
        case 'H':
            if (run != 2 || !Digits(text, pos, 2, h))
                return std::nullopt;
            break;
        case 'm':
            if (run != 2 || !Digits(text, pos, 2, mi))
                return std::nullopt;
            break;
        case 's':
            if (run != 2 || !Digits(text, pos, 2, s))
                return std::nullopt;
            break;
        case 'f': {
            int v = 0;
            if (run > 7 || !Digits(text, pos, static_cast<int>(run), v))
                return std::nullopt;
            // Scales the digits read to seven places, that is, to ticks: "123" under fff becomes
            // 1230000.
            fraction = v;
            for (size_t k = run; k < 7; ++k)
                fraction *= 10;
            break;
        }
        case 'z': {
            int off = 0;
            if (run > 3 || !Offset(text, pos, static_cast<int>(run), off))
                return std::nullopt;
            offset = off;
            break;
        }
        case 'K':
            // K stands for one zone each time, so a run of them is not taken together. The zone
            // may be absent from the text; the result then stays unspecified.
            run = 1;
            if (pos < text.size() && text[pos] == 'Z') {
                ++pos;
                utc = true;
            } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
                int off = 0;
                if (!Offset(text, pos, 3, off))
                    return std::nullopt;
                offset = off;
            }
            break;
        case '\'':
        case '"': {
            size_t end = format.find(c, i + 1);
            if (end == std::string::npos)
                return std::nullopt;
            std::string lit = format.substr(i + 1, end - i - 1);
            if (text.compare(pos, lit.size(), lit) != 0)
                return std::nullopt;
            pos += lit.size();
            // Skips the literal and both quotes: 'T' advances the pattern by 3 and the text by 1.
            run = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size() || pos >= text.size() || text[pos] != format[i + 1])
                return std::nullopt;
            ++pos;
            run = 2;
            break;
        default:
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                return std::nullopt; // a pattern letter this game never uses
            for (size_t k = 0; k < run; ++k, ++pos)
                if (pos >= text.size() || text[pos] != c)
                    return std::nullopt;
            break;
        }
        i += run;
    }
    // Text left over after the pattern ends is a mismatch, not something to ignore.
    if (pos != text.size())
        return std::nullopt;
    auto parsed = FromParts(y, mo, d, h, mi, s, fraction);
    if (!parsed)
        return std::nullopt;
    if (utc)
        return DateTime{parsed->ticks, Kind::Utc}.ToLocalTime();
    if (offset) {
        // Local time is UTC plus the offset, so it is subtracted: 09:43 at +01:00 is 08:43 UTC,
        // which is then converted to the device's own zone. The text's original offset is not
        // kept.
        std::int64_t utcTicks = parsed->ticks - static_cast<std::int64_t>(*offset) * kTicksPerSecond;
        if (utcTicks < 0 || utcTicks > kMaxTicks)
            return std::nullopt;
        return DateTime{utcTicks, Kind::Utc}.ToLocalTime();
    }
    return parsed;
}
