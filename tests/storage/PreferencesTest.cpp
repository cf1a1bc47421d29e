/*
 * Checks that Preferences keeps typed values under string keys, writes each change through to a
 * JSON file and copes with damaged files and failed writes. Its state is static and shared by all
 * tests, so each test begins with a new data folder and a reload. Reload plays the part of a
 * restart: what a getter returns after it must have come from the file.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/AtomicFile.h"
#include "tests/storage/TempDir.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using eng::Preferences;
using testutil::LogCapture;
using testutil::ReadBytes;
using testutil::TempDataDir;
using testutil::WriteBytes;

class PreferencesTest : public ::testing::Test {
protected:
    // The dir member is built before SetUp runs, so this reload looks in the new, empty folder and
    // drops what an earlier test left in memory.
    void SetUp() override { Preferences::Reload(); }
    void TearDown() override { eng::AtomicFile::SetFaultHook(nullptr); }
    // Writes the file and reads it as a new start would.
    void Start(const std::string& text) {
        WriteBytes(Preferences::FilePath(), text);
        Preferences::Reload();
    }
    // Reads past the values held in memory. parse throws on invalid JSON, which fails the test.
    nlohmann::json OnDisk() { return nlohmann::json::parse(ReadBytes(Preferences::FilePath())); }

    TempDataDir dir;
    LogCapture log;
};

TEST_F(PreferencesTest, TypedValuesSurviveARestart) {
    EXPECT_FALSE(testutil::Exists(Preferences::FilePath())); // reading alone writes nothing
    EXPECT_EQ(Preferences::GetInt("missing", 10), 10);
    EXPECT_EQ(Preferences::GetFloat("missing", 30.0f), 30.0f);
    EXPECT_EQ(Preferences::GetString("missing", "dflt"), "dflt");

    // Values that a trip through decimal text could spoil: the sign of zero, a number below the
    // normal range, and both ends of what a float can hold.
    const float floats[] = {
        0.1f,   -0.0f, 1e-38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        243.37f};
    ASSERT_TRUE(Preferences::SetInt("max", std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(Preferences::SetInt("min", std::numeric_limits<std::int32_t>::min()));
    for (std::size_t i = 0; i < std::size(floats); ++i)
        ASSERT_TRUE(Preferences::SetFloat("f" + std::to_string(i), floats[i]));
    ASSERT_TRUE(Preferences::SetString("text", "v1.2 \xc3\xa9 \"q\"\n\\"));
    ASSERT_TRUE(Preferences::SetString("empty", ""));

    // Each setter wrote through: a fresh read of the file sees everything.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        float back = Preferences::GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bits because == would accept 0.0 for -0.0. The default 99.0 is none of the
        // stored values, so a lost key shows up too.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i] << " came back as " << back;
    }
    EXPECT_EQ(Preferences::GetString("text"), "v1.2 \xc3\xa9 \"q\"\n\\");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // A stored empty string is a value, so the default is not used.
    EXPECT_EQ(Preferences::GetString("empty", "x"), "");

    nlohmann::json disk = OnDisk();
    EXPECT_EQ(disk["ints"]["max"], 2147483647);
    // 0.1f widened to double would print as 0.10000000149011612. The file must hold the short
    // form, which still reads back as the same float.
    EXPECT_EQ(disk["floats"]["f0"].dump(), "0.1");
    EXPECT_EQ(disk["strings"]["empty"], "");
    EXPECT_EQ(disk.size(), 3u);
    EXPECT_EQ(testutil::Mode(Preferences::FilePath()), 0600u);
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PreferencesTest, AKeyHoldsOneTypedValue) {
    ASSERT_TRUE(Preferences::SetInt("k", 5));
    // Getters do not convert: a key stored as another type gives the default, just like a missing
    // one.
    EXPECT_EQ(Preferences::GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetString("k", "d"), "d");
    // Setting another type moves the key. If the old entry stayed in "ints", the file would hold
    // two values for it.
    ASSERT_TRUE(Preferences::SetString("k", "five"));
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("k"), "five");
    EXPECT_FALSE(OnDisk()["ints"].contains("k"));

    EXPECT_TRUE(Preferences::DeleteKey("k"));
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("k"));
    // Deleting an absent key succeeds, since the wanted state already holds.
    EXPECT_TRUE(Preferences::DeleteKey("never there"));
    // JSON has no number for NaN, so the setter refuses it and keeps no value in memory either.
    EXPECT_FALSE(Preferences::SetFloat("nan", std::nanf("")));
    EXPECT_FALSE(Preferences::HasKey("nan"));

    ASSERT_TRUE(Preferences::SetFloat("f", 1.0f));
    EXPECT_TRUE(Preferences::DeleteAll());
    Preferences::Reload();
    EXPECT_EQ(Preferences::ToJson(), nlohmann::json::object());
}

TEST_F(PreferencesTest, MistypedEntriesAreIgnoredWithAWarning) {
    Start(R"({"ints": {"good": 7, "float": 1.5, "text": "3", "big": 2147483648, "low": -2147483649,
                       "bool": true, "list": [1], "twice": 1},
              "floats": {"goodF": 2.5, "whole": 4, "text": "1.0", "huge": 1e300, "null": null},
              "strings": {"goodS": "s", "number": 5, "object": {}, "twice": "t"},
              "colours": {"red": 1}})");
    // A whole number is accepted as a float, but 1.5 is not accepted as an int. The values of
    // "big" and "low" lie one outside the 32-bit range on either side. "twice" stands in two
    // groups, and the int is the one that counts.
    EXPECT_EQ(Preferences::GetInt("good"), 7);
    EXPECT_EQ(Preferences::GetFloat("goodF"), 2.5f);
    EXPECT_EQ(Preferences::GetFloat("whole"), 4.0f);
    EXPECT_EQ(Preferences::GetString("goodS"), "s");
    EXPECT_EQ(Preferences::GetInt("twice"), 1);
    EXPECT_EQ(Preferences::GetString("twice", "-"), "-");
    for (const char* key :
         {"float", "text", "big", "low", "bool", "list", "huge", "null", "number", "object", "red"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    // Six from "ints", three from "floats", three from "strings" including the second "twice", and
    // one for the unknown group "colours".
    EXPECT_EQ(log.warnings.size(), 13u);
    EXPECT_TRUE(log.errors.empty());
    // The file as a whole is a valid object, so it is not set aside for its bad entries.
    EXPECT_FALSE(testutil::Exists(Preferences::FilePath() + ".bad"));

    Start(R"({"ints": [], "floats": 3, "strings": {"dup": "s"}})");
    // The log is not cleared in between: 13 from before plus one each for "ints" and "floats",
    // which are not objects. The good group beside them is still read.
    EXPECT_EQ(log.warnings.size(), 15u);
    EXPECT_EQ(Preferences::GetString("dup"), "s");
}

TEST_F(PreferencesTest, DamagedFileIsKeptAside) {
    // Some of these are valid JSON but not an object, which counts as damage too. The last is 2
    // MiB of spaces.
    const std::string damaged[] = {"",
                                   "{",
                                   "[1, 2]",
                                   "null",
                                   "\"text\"",
                                   std::string("\x89PNG\0\x01", 6),
                                   "{\"ints\": {\"a\": 1}} trailing",
                                   std::string(2u << 20, ' ')};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 20));
        log.errors.clear();
        Start(bytes);
        // From the second round on, a .bad file from the round before is already there and has to
        // be replaced.
        EXPECT_EQ(ReadBytes(Preferences::FilePath() + ".bad"), bytes);
        EXPECT_FALSE(testutil::Exists(Preferences::FilePath()));
        EXPECT_EQ(log.errors.size(), 1u);
        // Nothing is salvaged from a damaged file, not even the readable object in front of
        // "trailing".
        EXPECT_FALSE(Preferences::HasKey("a"));
        ASSERT_TRUE(Preferences::SetInt("after", 1));
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("after"), 1);
    }
}

TEST_F(PreferencesTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(Preferences::SetInt("totalInter", 1));
    std::string before = ReadBytes(Preferences::FilePath());
    eng::AtomicFile::SetFaultHook(
        [](eng::AtomicFile::Step s) { return s == eng::AtomicFile::Step::Write ? ENOSPC : 0; });
    EXPECT_FALSE(Preferences::SetInt("totalInter", 2));
    EXPECT_EQ(Preferences::GetInt("totalInter"), 2); // the run goes on with the new value
    EXPECT_EQ(ReadBytes(Preferences::FilePath()), before);
    EXPECT_EQ(log.errors.size(), 1u);
    eng::AtomicFile::SetFaultHook(nullptr);
    // Setting the same value again still brings the file up to date.
    EXPECT_TRUE(Preferences::SetInt("totalInter", 2));
    // If the setter had skipped the write because memory already held 2, this reload would bring
    // back 1.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("totalInter"), 2);
}

TEST_F(PreferencesTest, ReportsOneFlatMapAndFollowsTheDataFolder) {
    Preferences::SetInt("firstLaunch", 1);
    Preferences::SetFloat("limitTimeshowInter", 30.5f);
    Preferences::SetString("lastestVersion", "1.0.3");
    // The report drops the type groups and puts all keys side by side. 30.5 is exact in binary, so
    // the float equals the double in the expected JSON.
    EXPECT_EQ(
        Preferences::ToJson(),
        nlohmann::json({{"firstLaunch", 1}, {"limitTimeshowInter", 30.5}, {"lastestVersion", "1.0.3"}}));
    {
        // Creating this folder makes it the current data folder. Preferences must notice without a
        // Reload and stop showing the values of the first one.
        TempDataDir other;
        EXPECT_FALSE(Preferences::HasKey("firstLaunch"));
        Preferences::SetInt("firstLaunch", 0);
    }
    // Back in the first folder the value is still 1, so the 0 went only to the other folder's
    // file.
    eng::Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(Preferences::GetInt("firstLaunch"), 1);
}

} // namespace
