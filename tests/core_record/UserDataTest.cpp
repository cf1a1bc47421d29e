/*
 * Checks that the player record keeps its values through its binary format, through saving and
 * loading, and through damaged or interrupted files. Deserialize shows what the bytes hold;
 * LoadUserData adds range limits, recovery from the .bak file and the first-launch preference, so
 * the tests choose between them according to what they need to see. One table of fixtures serves
 * as the reference for the format and is shared by the reading, loading and fuzz tests. Order
 * matters in the disk tests, because a save turns the record before it into the backup.
 */
#include "core/UserData.h"
#include "core/Constant.h"
#include "core/PrefKeys.h"
#include "core/StaticData.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "tests/storage/TempDir.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using eng::Preferences;
using testutil::Fixture;
using testutil::LogCapture;
using testutil::ReadBytes;
using testutil::TempDataDir;
using testutil::WriteBytes;

using I32 = std::numeric_limits<std::int32_t>;
using I64 = std::numeric_limits<std::int64_t>;

// The arguments are positional, and many share a type: a swapped pair of switches or integers
// would still compile and quietly test the wrong record.
UserData Record(std::int32_t level, float iq, std::int32_t hints, std::int64_t lastGet,
                std::int32_t continues, std::int32_t language, bool music, bool sound, bool vibrate) {
    UserData r;
    r.currentLevel = level;
    r.currentIQ = iq;
    r.hintCount = hints;
    r.dailyContinuesRewards.lastGetTime = lastGet;
    r.dailyContinuesRewards.continuesCount = continues;
    r.currentLanguage = language;
    r.musicIsOn = music;
    r.soundIsOn = sound;
    r.vibrateIsOn = vibrate;
    return r;
}

// Equality that also tells -0 from 0 and keeps NaN payloads apart.
void ExpectSame(const UserData& got, const UserData& want) {
    EXPECT_EQ(got.currentLevel, want.currentLevel);
    // A float comparison with == would reject even an unchanged NaN, because NaN is not equal to
    // itself.
    EXPECT_EQ(std::memcmp(&got.currentIQ, &want.currentIQ, sizeof(float)), 0)
        << got.currentIQ << " vs " << want.currentIQ;
    EXPECT_EQ(got.hintCount, want.hintCount);
    EXPECT_EQ(got.dailyContinuesRewards, want.dailyContinuesRewards);
    EXPECT_EQ(got.currentLanguage, want.currentLanguage);
    EXPECT_EQ(got.musicIsOn, want.musicIsOn);
    EXPECT_EQ(got.soundIsOn, want.soundIsOn);
    EXPECT_EQ(got.vibrateIsOn, want.vibrateIsOn);
}

// The records the platform formatter wrote into the fixtures (tools/nrbf/RecordTool.cs).
struct FixtureCase {
    const char* file;
    UserData record;
    bool ourBytes; // our writer produces this file exactly
};
// The rows favour extremes: integer limits, negative zero, the largest float, the smallest
// denormal and all switches off. Values outside the playable range belong here too, since reading
// the format does not correct them.
const FixtureCase kFixtures[] = {
    {"defaults.dat", UserData{}, true},
    {"edge-values.dat", Record(I32::max(), -0.0f, I32::min(), I64::min(), -1, -7, true, false, true), true},
    {"max-iq.dat",
     Record(0, std::numeric_limits<float>::max(), 0, 0, I32::max(), I32::max(), true, true, true), true},
    {"tiny-iq.dat",
     Record(I32::min(), std::numeric_limits<float>::denorm_min(), 3, 0, 0, 0, true, true, true), true},
    {"switches-off.dat", Record(1, 70.0f, 3, 0, 0, 0, false, false, false), true},
    {"level-86.dat",
     Record(Constant::TOTAL_LEVEL + 1, 243.37f, 12, 638712345678901234LL, 6, 3, true, true, false), true},
    {"large-last-get-time.dat", Record(42, 151.5f, 3, I64::max(), 2, 0, true, true, true), true},
    // A null daily-reward object reads as a new one; we always write the object.
    {"no-daily-reward.dat", Record(5, 70.0f, 3, 0, 0, 0, true, true, true), false},
    // Library without version, nested class without its outer class, as other writers name them.
    {"short-names.dat", Record(17, 99.25f, 1, 1234567890123LL, 3, 0, false, true, true), false},
};

class UserDataTest : public ::testing::Test {
protected:
    // The directory is a member, so it already exists when this runs. Reading the preferences
    // again keeps values from an earlier test out of the first-launch checks.
    void SetUp() override { Preferences::Reload(); }
    // The hook outlives the test object, so it is cleared here even when a failed ASSERT ends a
    // test before its own reset.
    void TearDown() override { eng::AtomicFile::SetFaultHook(nullptr); }
    std::string RecordPath() const { return dir.File("data.dat"); }

    TempDataDir dir;
    LogCapture log;
};

TEST(UserDataRecord, NewRecordValues) {
    UserData r = UserData::CreateNewUserData();
    ExpectSame(r, Record(1, 70.0f, 3, 0, 0, 0, true, true, true));
}

TEST(UserDataFixtures, ReadsEveryFormatterRecordAndWritesTheSameBytes) {
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        std::string bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        std::optional<UserData> read = UserData::Deserialize(bytes, &error);
        ASSERT_TRUE(read) << error;
        ExpectSame(*read, c.record);
        if (c.ourBytes) {
            // Serializes the table's record, not the one just read, so a mistake shared by reader
            // and writer cannot hide here.
            EXPECT_EQ(c.record.Serialize(), bytes);
        }
    }
}

TEST_F(UserDataTest, FixturesLoadAsTheRecordOfAnEarlierInstall) {
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        WriteBytes(RecordPath(), Fixture(c.file));
        UserData want = c.record; // the edge-value fixtures load brought into range
        want.BringIntoRange();
        ExpectSame(UserData::LoadUserData(), want);
        // The fallback of -1 separates a stored 0 from a missing entry. An existing record means
        // the game has run before.
        EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(UserDataTest, EveryMemberSurvivesSaveAndLoad) {
    const UserData cases[] = {
        Record(86, 70.0f, 3, 0, 0, 0, true, true, true),
        Record(I32::max(), std::numeric_limits<float>::infinity(), I32::max(), I64::max(), I32::max(),
               I32::max(), false, false, false),
        Record(I32::min(), -std::numeric_limits<float>::max(), I32::min(), I64::min(), I32::min(), I32::min(),
               true, false, true),
        Record(0, std::numeric_limits<float>::quiet_NaN(), 0, 1, -1, 1, false, true, false),
        Record(2, 72.99f, -5, -638712345678901234LL, 7, 9, true, false, false),
    };
    // The file keeps every value exactly, even ones that loading brings back into range.
    for (const UserData& r : cases) {
        ASSERT_TRUE(UserData::SaveUserData(r));
        // Reads the file directly because LoadUserData would change values such as I32::min() and
        // hide what was really stored.
        std::optional<UserData> read = UserData::Deserialize(ReadBytes(RecordPath()));
        ASSERT_TRUE(read);
        ExpectSame(*read, r);
    }
    EXPECT_TRUE(log.errors.empty());
}

// Level is held to 1 through 86 and hints to 0 through kMaxHints. An IQ that is NaN or infinite
// becomes the starting value 70, while a finite negative one becomes 0: -inf loads as 70, but -3
// loads as 0.
TEST_F(UserDataTest, ValuesNoPlayCanReachAreBroughtIntoRangeOnLoad) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        UserData stored, loaded;
    };
    // The first two rows are already in range, at level 86 and with 0 hints among them, and must
    // come back unchanged.
    const Case cases[] = {
        {Record(12, 101.0f, 4, 5, 1, 0, true, true, true), Record(12, 101.0f, 4, 5, 1, 0, true, true, true)},
        {Record(86, 70.0f, 0, 0, 0, 0, true, true, true), Record(86, 70.0f, 0, 0, 0, 0, true, true, true)},
        {Record(0, 70.0f, -1, 0, 0, 0, true, true, true), Record(1, 70.0f, 0, 0, 0, 0, true, true, true)},
        {Record(-1, 70.0f, 3, 0, 0, 0, true, true, true), Record(1, 70.0f, 3, 0, 0, 0, true, true, true)},
        {Record(87, 70.0f, 3, 0, 0, 0, true, true, true), Record(86, 70.0f, 3, 0, 0, 0, true, true, true)},
        {Record(I32::min(), nan, I32::max(), 0, 0, 0, true, true, true),
         Record(1, 70.0f, UserData::kMaxHints, 0, 0, 0, true, true, true)},
        {Record(I32::max(), inf, I32::min(), 0, 0, 0, true, true, true),
         Record(86, 70.0f, 0, 0, 0, 0, true, true, true)},
        {Record(5, -inf, 3, 0, 0, 0, true, true, true), Record(5, 70.0f, 3, 0, 0, 0, true, true, true)},
        {Record(5, -3.0f, 3, 0, 0, 0, true, true, true), Record(5, 0.0f, 3, 0, 0, 0, true, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.currentLevel);
        log.warnings.clear();
        ASSERT_TRUE(UserData::SaveUserData(c.stored));
        ExpectSame(UserData::LoadUserData(), c.loaded);
        // Compares two truth values: an unchanged record must log no warning, and a changed one
        // must log at least one.
        EXPECT_EQ(log.warnings.empty(), c.stored == c.loaded) << "each change is logged";
    }
    EXPECT_TRUE(log.errors.empty());
}

// The sum is limited at both ends. From kMaxHints - 1, adding 6 stops at kMaxHints; 2 plus
// I32::min() gives 0. Adding I32::max() to 2 directly in 32 bits would overflow, which is
// undefined for signed integers.
TEST(UserDataRecord, HintSumsSaturateInsteadOfOverflowing) {
    const struct {
        std::int32_t start, add, want;
    } cases[] = {{3, 1, 4},
                 {3, -1, 2},
                 {0, -1, 0},
                 {UserData::kMaxHints, 1, UserData::kMaxHints},
                 {UserData::kMaxHints - 1, 6, UserData::kMaxHints},
                 {2, I32::min(), 0},
                 {2, I32::max(), UserData::kMaxHints}};
    for (const auto& c : cases) {
        UserData r;
        r.hintCount = c.start;
        r.AddHints(c.add);
        EXPECT_EQ(r.hintCount, c.want) << c.start << " + " << c.add;
    }
}

TEST_F(UserDataTest, StaleFilesOfInterruptedSavesAreRemovedAtLoad) {
    ASSERT_TRUE(UserData::SaveUserData(Record(9, 90.0f, 1, 0, 0, 0, true, true, true)));
    // These stand for a save's temporary file with a six-character ending and for unfinished
    // copies of the backup and the damaged file.
    for (const char* leftover : {"data.dat.a1B2c3", "data.dat.bak.tmp", "data.dat.bad.tmp"})
        WriteBytes(dir.File(leftover), "half");
    // Near misses that must stay: the first two endings are shorter than six characters, and the
    // last file has another base name.
    for (const char* kept : {"data.dat.keep", "data.dat.1", "other.txt.Abc123"})
        WriteBytes(dir.File(kept), "mine");
    EXPECT_EQ(UserData::LoadUserData().currentLevel, 9);
    // The record was saved only once, so no .bak is expected. The preferences file appears because
    // loading stores the first-launch value.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"data.dat", "data.dat.1", "data.dat.keep",
                                                    "other.txt.Abc123", "prefs.json"}));
}

// With no record file at all, loading counts as the first launch and writes the default record
// itself, without waiting for the caller to save.
TEST_F(UserDataTest, FirstRunCreatesTheRecordAtOnce) {
    StaticData::userData = UserData::LoadUserData();
    ExpectSame(StaticData::userData, UserData::CreateNewUserData());
    EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH), 1);
    EXPECT_EQ(ReadBytes(RecordPath()), Fixture("defaults.dat"));
    // Mode 0600 means that only the file's owner may read or write it.
    EXPECT_EQ(testutil::Mode(RecordPath()), 0600u);
    EXPECT_EQ(UserData::filePath(), dir.path() + "/data.dat");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"data.dat", "prefs.json"}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(UserDataTest, SecondRunKeepsTheStoredValues) {
    // Plays the first run: it writes the default record, which the save below then turns into the
    // backup.
    UserData::LoadUserData();
    UserData played = Record(12, 101.0f, 0, 5, 1, 0, false, true, false);
    ASSERT_TRUE(UserData::SaveUserData(played));
    // Stands in for the restart between two runs.
    Preferences::Reload();
    ExpectSame(UserData::LoadUserData(), played);
    EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
    // The record saved before the last save is the backup.
    ExpectSame(*UserData::Deserialize(ReadBytes(RecordPath() + ".bak")), UserData::CreateNewUserData());
}

TEST_F(UserDataTest, EmptyFileIsNoProgressButNoFirstLaunch) {
    // Set to 1 beforehand, so the 0 checked below must come from this load.
    Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 1);
    WriteBytes(RecordPath(), "");
    ExpectSame(UserData::LoadUserData(), UserData::CreateNewUserData());
    EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
    // Loading leaves an empty file empty, whereas a missing file would have been filled with the
    // default record.
    EXPECT_EQ(ReadBytes(RecordPath()), "");
    EXPECT_TRUE(log.errors.empty());
    // The next save writes the record; an empty file is not worth a backup.
    ASSERT_TRUE(UserData::SaveUserData(Record(2, 71.0f, 3, 0, 0, 0, true, true, true)));
    EXPECT_EQ(UserData::LoadUserData().currentLevel, 2);
    EXPECT_FALSE(testutil::Exists(RecordPath() + ".bak"));
}

// Each entry pairs a name for the failure message with the file's bytes. One byte short and one
// byte too many sit on either side of the exact length, and both must be rejected. The last entry
// is 1 << 20, or 1,048,576, zero bytes.
std::vector<std::pair<std::string, std::string>> DamagedFiles() {
    std::string good = Fixture("level-86.dat");
    // The fixed seed gives the same noise on each call, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(300, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    return {{"truncated", good.substr(0, good.size() / 2)},
            {"one byte short", good.substr(0, good.size() - 1)},
            {"trailing byte", good + "x"},
            {"random bytes", noise},
            {"other format", "{\"currentLevel\": 12}"},
            {"other class",
             [&] {
                 // The replacement is also eight characters long, so lengths and later positions
                 // stay as they were and only the class name is wrong.
                 std::string s = good;
                 s.replace(s.find("UserData"), 8, "UserDatX");
                 return s;
             }()},
            {"far too large", std::string(1 << 20, '\0')}};
}

TEST_F(UserDataTest, DamagedRecordFallsBackToTheBackup) {
    UserData older = Record(30, 120.0f, 4, 9, 2, 0, true, false, true);
    for (const auto& [name, bytes] : DamagedFiles()) {
        SCOPED_TRACE(name);
        log.errors.clear();
        ASSERT_TRUE(UserData::SaveUserData(older));
        // This second save moves older into the backup. After the main file is damaged, loading
        // therefore gives level 30, not 31: the last save is lost, the progress before it is not.
        ASSERT_TRUE(UserData::SaveUserData(Record(31, 121.0f, 4, 9, 2, 0, true, false, true)));
        WriteBytes(RecordPath(), bytes);
        Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 1);

        ExpectSame(UserData::LoadUserData(), older);
        EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
        // The damaged bytes are set aside unchanged, so restoring the backup does not destroy
        // them.
        EXPECT_EQ(ReadBytes(RecordPath() + ".bad"), bytes);
        EXPECT_FALSE(log.errors.empty());
        // The backup is back in place: the next start loads it without complaint.
        log.errors.clear();
        ExpectSame(UserData::LoadUserData(), older);
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST_F(UserDataTest, FailedRestoreLeavesARecordInPlace) {
    UserData older = Record(30, 120.0f, 4, 9, 2, 0, true, false, true);
    ASSERT_TRUE(UserData::SaveUserData(older));
    // Its content does not matter; it is saved to push older into the backup.
    ASSERT_TRUE(UserData::SaveUserData(UserData{}));
    WriteBytes(RecordPath(), "damaged");
    // Each Write step fails with ENOSPC, while 0 lets the other steps go on. The backup can still
    // be read, but it cannot be written back over the damaged record.
    eng::AtomicFile::SetFaultHook(
        [](eng::AtomicFile::Step s) { return s == eng::AtomicFile::Step::Write ? ENOSPC : 0; });
    ExpectSame(UserData::LoadUserData(), older);
    eng::AtomicFile::SetFaultHook(nullptr);
    // The disk was full: the damaged file is still there, so the next start recovers again.
    EXPECT_EQ(ReadBytes(RecordPath()), "damaged");
    ExpectSame(UserData::LoadUserData(), older);
    EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
    // With the hook gone, the load above also repaired the file on disk, not just the returned
    // value.
    ExpectSame(*UserData::Deserialize(ReadBytes(RecordPath())), older);
}

TEST_F(UserDataTest, DamagedRecordWithoutBackupStartsOverWithoutFirstLaunch) {
    for (const auto& [name, bytes] : DamagedFiles()) {
        SCOPED_TRACE(name);
        // The result is ignored because there may be no backup to remove. One that existed would
        // be restored and defeat the test.
        std::remove((RecordPath() + ".bak").c_str());
        WriteBytes(RecordPath(), bytes);
        ExpectSame(UserData::LoadUserData(), UserData::CreateNewUserData());
        // The damaged bytes move to .bad, which leaves an empty record in their place for the
        // second load.
        EXPECT_EQ(ReadBytes(RecordPath() + ".bad"), bytes);
        EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
        // Next start: the empty record file means "played before, no progress".
        ExpectSame(UserData::LoadUserData(), UserData::CreateNewUserData());
        EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, -1), 0);
        EXPECT_EQ(ReadBytes(RecordPath()), "");
    }
    // A damaged backup is no help either, and is left as it is.
    WriteBytes(RecordPath() + ".bak", "junk");
    WriteBytes(RecordPath(), "junk too");
    ExpectSame(UserData::LoadUserData(), UserData::CreateNewUserData());
    EXPECT_EQ(ReadBytes(RecordPath() + ".bak"), "junk");
}

TEST_F(UserDataTest, InterruptedSaveKeepsTheOldRecord) {
    UserData saved = Record(40, 130.0f, 2, 0, 0, 0, true, true, true);
    ASSERT_TRUE(UserData::SaveUserData(saved));
    // Each round fails one stage of the write. Until the rename succeeds, the new bytes sit in a
    // separate file, so loading must still give level 40, not 41.
    for (auto step : {eng::AtomicFile::Step::Create, eng::AtomicFile::Step::Write,
                      eng::AtomicFile::Step::Sync, eng::AtomicFile::Step::Rename}) {
        log.errors.clear();
        eng::AtomicFile::SetFaultHook([step](eng::AtomicFile::Step s) { return s == step ? ENOSPC : 0; });
        EXPECT_FALSE(UserData::SaveUserData(Record(41, 133.0f, 2, 0, 0, 0, true, true, true)));
        // Removed before the load, which may write files of its own and should run undisturbed.
        eng::AtomicFile::SetFaultHook(nullptr);
        // A failed save must be reported once, whichever stage broke.
        EXPECT_EQ(log.errors.size(), 1u);
        ExpectSame(UserData::LoadUserData(), saved);
    }
}

TEST_F(UserDataTest, ReportListsEveryMember) {
    UserData r = Record(86, 243.37f, 12, 638712345678901234LL, 6, 3, true, false, true);
    // The values must match exactly. Widening the float 243.37f to double gives about 243.369995,
    // which differs from the parsed 243.37, so ToJson has to produce the short decimal. The time
    // is above 2^53 and must stay an integer to keep its last digits.
    EXPECT_EQ(r.ToJson(), nlohmann::json::parse(R"({"currentLevel": 86, "currentIQ": 243.37, "hintCount": 12,
        "dailyContinuesRewards": {"lastGetTime": 638712345678901234, "continuesCount": 6},
        "currentLanguage": 3, "musicIsOn": true, "soundIsOn": false, "vibrateIsOn": true})"));
}

// Byte offsets of the record's member values and of texts the reader tolerates (the library's
// version part, the header id), where an accepted change is a record with other values.
std::vector<bool> FreeBytes(const std::string& record) {
    std::vector<bool> free(record.size(), false);
    // Marks n bytes from a start position and stops at the end of the record.
    auto mark = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n && i < free.size(); ++i)
            free[i] = true;
    };
    // Byte 0 is the record type and bytes 1 to 4 are the root id, so the header id fills bytes 5
    // to 8.
    mark(5, 4);                                                                    // header id
    // The library name has 15 characters, so marking begins at the comma after it and the name
    // itself stays protected.
    mark(record.find("Assembly-CSharp") + 15, 55);                                 // ", Version=0.0.0.0, ..."
    // The length 8 is passed because the pattern contains zero bytes; without it the string would
    // end at the first one. Adding 8 then skips the pattern to reach the values.
    mark(record.find(std::string("\x08\x01\x01\x01\x02\x00\x00\x00", 8)) + 8, 24); // root values
    // The record ends with an 8-byte time, a 4-byte count and one closing byte. The values
    // therefore start 13 bytes from the end and fill 12.
    mark(record.size() - 13, 12);                                                  // daily-reward values
    return free;
}

TEST(UserDataFuzz, DamageIsAlwaysReported) {
    // One generator runs through all the fixtures, so adding or moving a row changes the random
    // edits made to those after it.
    std::mt19937 rng(86);
    for (const FixtureCase& c : kFixtures) {
        // FreeBytes relies on the layout our own writer produces, so files from other writers are
        // skipped.
        if (!c.ourBytes)
            continue;
        SCOPED_TRACE(c.file);
        const std::string f = Fixture(c.file);
        const std::vector<bool> free = FreeBytes(f);
        // Stops one short of the full size, because the complete file is valid.
        for (std::size_t n = 0; n < f.size(); ++n)
            EXPECT_FALSE(UserData::Deserialize(f.substr(0, n))) << "truncated to " << n;
        // Every single-byte change is either reported or lands in a value.
        for (std::size_t at = 0; at < f.size(); ++at) {
            // The masks flip the lowest bit, the highest bit and all eight: 0x41 becomes 0x40,
            // 0xc1 and 0xbe.
            for (int mask : {0x01, 0x80, 0xff}) {
                std::string m = f;
                m[at] = static_cast<char>(m[at] ^ mask);
                std::optional<UserData> r = UserData::Deserialize(m);
                if (r) {
                    EXPECT_TRUE(free[at]) << "change at " << at << " accepted";
                }
            }
        }
        // Wider damage never crashes; what passes still reads back the same after a save.
        for (int round = 0; round < 500; ++round) {
            std::string m = f;
            // Makes one to three edits. Each overwrites a byte or inserts one to four, so lengths
            // and later positions get disturbed as well as values.
            for (int e = 1 + static_cast<int>(rng() % 3); e > 0; --e) {
                std::size_t at = rng() % m.size();
                if (rng() % 2)
                    m[at] = static_cast<char>(rng());
                else
                    m.insert(at, 1 + rng() % 4, static_cast<char>(rng()));
            }
            // Damage may still leave a readable record with other values. Writing that record and
            // reading it again must then keep every member, down to the bits of a NaN.
            if (std::optional<UserData> r = UserData::Deserialize(m)) {
                std::optional<UserData> again = UserData::Deserialize(r->Serialize());
                ASSERT_TRUE(again);
                ExpectSame(*again, *r);
            }
        }
    }
}

} // namespace
