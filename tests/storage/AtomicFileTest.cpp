/*
 * Runs AtomicFile's writes and reads on real files in a temporary folder and checks the bytes, the
 * file mode, the folder listing and the captured log. A fault hook makes one chosen step of a
 * write fail with a chosen errno, so the failure paths run without a broken disk. The hook is
 * static state shared by every write in the process, so a test that sets it must not leave it
 * behind.
 */
#include "engine/storage/AtomicFile.h"

#include "tests/storage/TempDir.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using eng::AtomicFile;
using testutil::LogCapture;
using testutil::ReadBytes;
using testutil::TempDataDir;

class AtomicFileTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early. Some hooks capture locals by reference, so
    // one left set would read dead variables in a later test.
    void TearDown() override { AtomicFile::SetFaultHook(nullptr); }
    TempDataDir dir;
    LogCapture log;
};

// substr clamps the count, so input shorter than four bytes, even empty, compares unequal instead
// of throwing.
bool StartsWithGood(std::string_view bytes) {
    return bytes.substr(0, 4) == "good";
}

TEST_F(AtomicFileTest, WritesPrivateFileAndLeavesNothingElse) {
    std::string path = dir.File("a.dat");
    // The explicit length 7 keeps the embedded zero byte; without it the string would end after
    // "one".
    ASSERT_TRUE(AtomicFile::Write(path, std::string("one\0two", 7)));
    EXPECT_EQ(ReadBytes(path), std::string("one\0two", 7));
    EXPECT_EQ(testutil::Mode(path), 0600u);
    // Empty content is a real write: the seven bytes give way to a zero-length file.
    ASSERT_TRUE(AtomicFile::Write(path, ""));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"a.dat"});
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(AtomicFileTest, BackupKeepsOnlyAGoodReplacedFile) {
    std::string path = dir.File("a.dat");
    // The validator judges the new content and also the file being replaced, before that one may
    // become the backup.
    AtomicFile::Options options{StartsWithGood, true};
    ASSERT_TRUE(AtomicFile::Write(path, "good 1", options));
    EXPECT_FALSE(testutil::Exists(path + ".bak")); // nothing was replaced
    ASSERT_TRUE(AtomicFile::Write(path, "good 2", options));
    EXPECT_EQ(ReadBytes(path + ".bak"), "good 1");
    EXPECT_EQ(testutil::Mode(path + ".bak"), 0600u);

    // A bad file in place must not push the good backup out.
    testutil::WriteBytes(path, "bad");
    ASSERT_TRUE(AtomicFile::Write(path, "good 3", options));
    EXPECT_EQ(ReadBytes(path + ".bak"), "good 1");
    EXPECT_EQ(ReadBytes(path), "good 3");

    // With the backup flag off, an existing backup is left as it is: it stays "good 1" although
    // the replaced "good 3" would pass the validator.
    ASSERT_TRUE(AtomicFile::Write(path, "good 4", AtomicFile::Options{StartsWithGood, false}));
    EXPECT_EQ(ReadBytes(path + ".bak"), "good 1");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.dat", "a.dat.bak"}));
}

TEST_F(AtomicFileTest, RejectedContentLeavesOldFile) {
    std::string path = dir.File("a.dat");
    // No options here, so no backup exists yet. The listing below then proves that a rejected
    // write creates neither a backup nor a temporary file, even with the backup flag set.
    ASSERT_TRUE(AtomicFile::Write(path, "good old"));
    EXPECT_FALSE(AtomicFile::Write(path, "bad new", AtomicFile::Options{StartsWithGood, true}));
    EXPECT_EQ(ReadBytes(path), "good old");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"a.dat"});
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(path), std::string::npos);
}

TEST_F(AtomicFileTest, FailureAtAnyStepLeavesOldFileWhole) {
    struct Case {
        AtomicFile::Step step;
        int err;
    };
    const Case cases[] = {{AtomicFile::Step::Create, ENOSPC}, {AtomicFile::Step::Write, ENOSPC},
                          {AtomicFile::Step::ReadBack, EIO},  {AtomicFile::Step::Sync, EIO},
                          {AtomicFile::Step::Backup, EPERM},  {AtomicFile::Step::Rename, EXDEV}};
    std::string path = dir.File("a.dat");
    AtomicFile::Options options{StartsWithGood, true};
    ASSERT_TRUE(AtomicFile::Write(path, "good old", options));
    // The old file is written once, before the loop, so each pass relies on the earlier failures
    // having left it intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        log.errors.clear();
        // Returning 0 lets a step run; any other value makes it fail with that errno.
        AtomicFile::SetFaultHook([&](AtomicFile::Step s) { return s == c.step ? c.err : 0; });
        EXPECT_FALSE(AtomicFile::Write(path, "good but lost", options));
        EXPECT_EQ(ReadBytes(path), "good old");
        // No temporary file is left; a backup made before the failing step holds the old file.
        for (const std::string& name : dir.List()) {
            if (name != "a.dat") {
                EXPECT_TRUE(name == "a.dat.bak" && ReadBytes(path + ".bak") == "good old") << name;
            }
        }
        ASSERT_EQ(log.errors.size(), 1u);
        // The message must carry the system's text for the injected errno, so the cause is not
        // lost on the way to the log.
        EXPECT_NE(log.errors[0].find(std::strerror(c.err)), std::string::npos) << log.errors[0];
    }
    AtomicFile::SetFaultHook(nullptr);
    // Six failed attempts must leave nothing that blocks a later write to the same path.
    EXPECT_TRUE(AtomicFile::Write(path, "good new", options));
    EXPECT_EQ(ReadBytes(path), "good new");
}

TEST_F(AtomicFileTest, BackupIsACopyWhereTheFileSystemHasNoHardLinks) {
    struct Case {
        int err;
        bool saved; ///< the file system has no links: a copy stands in
    };
    const Case cases[] = {{EMLINK, true}, {EPERM, true}, {ENOTSUP, true}, {ENOSYS, true}, {EACCES, false}};
    AtomicFile::Options options{StartsWithGood, true};
    // Each case gets its own file name, so a backup from an earlier case cannot satisfy the checks
    // of a later one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.err));
        std::string path = dir.File("f" + std::to_string(n++) + ".dat");
        ASSERT_TRUE(AtomicFile::Write(path, "good old", options));
        // Set only after the first write, so the fault meets a write that has an old file to back
        // up. EACCES is not taken as a lack of links: there the whole write fails and the old file
        // stays.
        AtomicFile::SetFaultHook([&](AtomicFile::Step s) { return s == AtomicFile::Step::Link ? c.err : 0; });
        EXPECT_EQ(AtomicFile::Write(path, "good new", options), c.saved);
        AtomicFile::SetFaultHook(nullptr);
        EXPECT_EQ(ReadBytes(path), c.saved ? "good new" : "good old");
        if (c.saved) {
            EXPECT_EQ(ReadBytes(path + ".bak"), "good old");
            EXPECT_EQ(testutil::Mode(path + ".bak"), 0600u);
        }
        EXPECT_FALSE(testutil::Exists(path + ".bak.tmp"));
    }
}

TEST_F(AtomicFileTest, UnsyncedFolderIsOnlyAWarning) {
    std::string path = dir.File("a.dat");
    AtomicFile::SetFaultHook([](AtomicFile::Step s) { return s == AtomicFile::Step::SyncFolder ? EIO : 0; });
    // By this step the new file is already in place, so the write still counts as done.
    EXPECT_TRUE(AtomicFile::Write(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(AtomicFileTest, ReadIsBounded) {
    // Starts non-empty to show that a failed read clears the output and leaves no old text for a
    // careless caller.
    std::string out = "stale";
    EXPECT_EQ(AtomicFile::Read(dir.File("none"), 10, out), AtomicFile::ReadStatus::Missing);
    EXPECT_EQ(out, "");
    testutil::WriteBytes(dir.File("ten"), "0123456789");
    EXPECT_EQ(AtomicFile::Read(dir.File("ten"), 10, out), AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(out, "0123456789");
    // The limit is inclusive: ten bytes pass with 10 and fail with 9. The output is then empty,
    // not cut to nine bytes.
    EXPECT_EQ(AtomicFile::Read(dir.File("ten"), 9, out), AtomicFile::ReadStatus::TooLarge);
    EXPECT_EQ(out, "");
    testutil::WriteBytes(dir.File("empty"), "");
    EXPECT_EQ(AtomicFile::Read(dir.File("empty"), 0, out), AtomicFile::ReadStatus::Ok);
    // A folder exists but cannot be read as a file, so it gives Failed, not Missing.
    EXPECT_EQ(AtomicFile::Read(dir.path(), 1 << 20, out), AtomicFile::ReadStatus::Failed);
}

} // namespace
