/*
 * Checks that DateTime parses, prints and shifts times as expected, mostly against literal texts.
 * The fixture pins the process to the New York zone before each test and puts the earlier TZ back
 * afterwards, since the offset of a Local value depends on that zone. Expected values are built
 * from parts by the helper Local, then compared with what ParseExact and ToRoundTrip give.
 */
#include "services/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

/// Runs with the device in a fixed zone (New York: -05:00 in winter, -04:00 in summer).
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The text is copied because setenv may invalidate the pointer from getenv. The empty
        // optional keeps an unset TZ apart from one set to an empty text.
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "America/New_York", 1);
        // The C library takes over a changed TZ when tzset runs, so each change of the variable is
        // followed by it.
        tzset();
    }
    void TearDown() override {
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static DateTime Local(int y, int mo, int d, int h, int mi, int s, std::int64_t f = 0) {
        // The result is dereferenced unchecked, so the parts must form a real date. The fraction f
        // counts units of 100 ns: 1234567 prints as .1234567.
        return *DateTime::FromParts(y, mo, d, h, mi, s, f, DateTime::Kind::Local);
    }
    std::optional<std::string> oldTz_;
};

TEST_F(DateTimeTest, RoundTripTextHasSevenFractionDigitsAndTheLocalOffset) {
    DateTime winter = Local(2026, 12, 23, 9, 43, 21, 1234567);
    EXPECT_EQ(winter.ToRoundTrip(), "2026-12-23T09:43:21.1234567-05:00");
    EXPECT_EQ(Local(2026, 7, 1, 0, 0, 0).ToRoundTrip(), "2026-07-01T00:00:00.0000000-04:00");
    // Ticks hold the clock reading itself, so relabelling them as Utc changes the suffix to Z and
    // leaves 09:43 as it is.
    DateTime utc{winter.ticks, DateTime::Kind::Utc};
    EXPECT_EQ(utc.ToRoundTrip(), "2026-12-23T09:43:21.1234567Z");
    for (DateTime t : {winter, Local(2024, 2, 29, 23, 59, 59, 9999999), Local(1999, 1, 2, 0, 0, 0)}) {
        auto back = DateTime::ParseExact(t.ToRoundTrip(), "O");
        ASSERT_TRUE(back.has_value()) << t.ToRoundTrip();
        EXPECT_EQ(back->ticks, t.ticks) << t.ToRoundTrip();
        EXPECT_EQ(back->kind, DateTime::Kind::Local);
    }
}

TEST_F(DateTimeTest, ClockTextsWithAZoneAreConvertedToLocalTime) {
    const std::string format = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";
    // Each text is moved to New York time: 00:30 at +05:30 is 19:00 UTC on the day before, which
    // is 14:00 on the 22nd at -05:00.
    struct Case {
        const char* text;
        DateTime local;
    } cases[] = {
        {"2026-12-23T04:43:21.123456-05:00", Local(2026, 12, 23, 4, 43, 21, 1234560)},
        {"2026-12-23T10:43:21.000000+01:00", Local(2026, 12, 23, 4, 43, 21)},
        {"2026-12-23T00:30:00.000000+05:30", Local(2026, 12, 22, 14, 0, 0)},
        {"2027-01-01T03:00:00.000000+00:00", Local(2026, 12, 31, 22, 0, 0)},
    };
    for (auto& c : cases) {
        auto t = DateTime::ParseExact(c.text, format);
        ASSERT_TRUE(t.has_value()) << c.text;
        // Comparing the printed texts covers the offset as well as the ticks.
        EXPECT_EQ(t->ToRoundTrip(), c.local.ToRoundTrip()) << c.text;
    }
    // A pattern without a zone leaves the hour unconverted and the kind Unspecified.
    auto plain = DateTime::ParseExact("2026-12-23 04:43", "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->kind, DateTime::Kind::Unspecified);
    EXPECT_EQ(plain->Hour(), 4);
}

TEST_F(DateTimeTest, TextsThatDoNotMatchThePatternExactlyAreRefused) {
    const std::string format = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";
    for (const char* bad : {
             "2026-12-23T04:43:21.12345-05:00",   // five fraction digits
             "2026-12-23T04:43:21.1234567-05:00", // seven
             "2026-12-23T04:43:21.123456",        // no zone
             "2026-12-23T04:43:21.123456-0500",   // zone without colon
             "2026-13-23T04:43:21.123456-05:00",  // month 13
             "2026-02-30T04:43:21.123456-05:00",  // no such day
             "2026-12-23T24:00:00.000000-05:00",  // hour 24
             "2026-12-23T04:43:21.123456-05:00 ", // trailing text
             "2026/12/23T04:43:21.123456-05:00",  // other separator
             "",
         })
        EXPECT_FALSE(DateTime::ParseExact(bad, format).has_value()) << bad;
    EXPECT_FALSE(DateTime::ParseExact("12/23/2026", "MMM dd yyyy").has_value());
    // "O" wants exactly seven fraction digits, so three are refused.
    EXPECT_FALSE(DateTime::ParseExact("2026-12-23T09:43:21.123-05:00", "O").has_value());
}

TEST_F(DateTimeTest, PartsAndArithmetic) {
    DateTime t = Local(2026, 12, 31, 23, 0, 0);
    // 23:00 plus 25 hours is 48:00, which is midnight at the start of 2 January.
    DateTime next = t.AddHours(25);
    EXPECT_EQ(next.Year(), 2027);
    EXPECT_EQ(next.Month(), 1);
    EXPECT_EQ(next.Day(), 2);
    EXPECT_EQ(next.Hour(), 0);
    EXPECT_EQ(t.AddSeconds(59).Second(), 59);
    EXPECT_FALSE(DateTime{}.IsSet());
    EXPECT_FALSE(DateTime::FromParts(2026, 2, 29, 0, 0, 0).has_value());
    EXPECT_TRUE(DateTime::FromParts(2028, 2, 29, 0, 0, 0).has_value());
}

} // namespace
