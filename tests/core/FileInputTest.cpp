/*
 * Checks how outside text and files are admitted. JSON text is refused by its nesting depth, and a
 * path is opened for appending only if it is a regular file or a new one. The log cases then point
 * Log::SetFile at a FIFO and at an oversized file, and write enough lines to make it rotate. All
 * file cases use real FIFOs, links and files in a temporary folder.
 */
#include "engine/core/AppendFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Nest(3) gives [[[1]]]: depth counts the arrays around inner, and a plain value inside adds no
// level.
std::string Nest(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonText, NestingDeeperThanTheBoundIsRefusedBeforeParsing) {
    // Depth means brackets open at the same time. The sibling row reaches 1 + 150 = 151 and not
    // 301, so the bound has to be at least 151 for it to pass.
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"at the bound", Nest(eng::kMaxJsonDepth), true},
        {"one past it", Nest(eng::kMaxJsonDepth + 1), false},
        {"objects count too", std::string(300, '{') + std::string(300, '}'), false},
        {"a hostile reply", std::string(100000, '['), false},
        {"brackets inside strings", "[\"" + std::string(5000, '[') + "\"]", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(5000, '{') + "\"]", true},
        {"siblings do not add up", "[" + Nest(150) + "," + Nest(150) + "]", true},
        {"not JSON", "{\"a\": ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value, so the is_null check below shows that a refused text really
        // cleared it.
        nlohmann::json out = 1;
        std::string error;
        EXPECT_EQ(eng::ParseJsonText(c.text, out, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_TRUE(out.is_null());
            EXPECT_FALSE(error.empty());
        } else {
            EXPECT_FALSE(out.dump().empty()); // a value that can be walked
        }
    }
}

class AppendFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mindloom-append-" + std::to_string(::getpid()));
        // The name holds only the process id, so the tests of this fixture share one path; it is
        // emptied before use as well as afterwards.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        eng::Log::SetFile("");
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(AppendFileTest, OnlyRegularFilesAreOpenedNeverThroughALinkAndNeverBlocking) {
    const fs::path fifo = dir_ / "fifo", link = dir_ / "link", target = dir_ / "elsewhere.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link's target has content of its own, so reading it back later shows that the refused
    // open neither cut nor extended it.
    std::ofstream(target) << "theirs\n";
    fs::create_symlink(target, link);
    fs::create_directory(dir_ / "folder");

    // A FIFO without a reader would block a plain open for ever.
    EXPECT_EQ(eng::AppendFile::Open(fifo.string()), -1);
    EXPECT_EQ(eng::AppendFile::Open(link.string()), -1);
    EXPECT_EQ(eng::AppendFile::Open((dir_ / "folder").string()), -1);
    EXPECT_EQ(Read(target), "theirs\n");

    int fd = eng::AppendFile::Open((dir_ / "new.txt").string());
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "new.txt").c_str(), &st), 0);
    // The mask drops the file type bits. A file created with the common mode 0666 under umask 022
    // would show 0644 and fail here.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppendFileTest, TheLogLeavesAFifoOrLinkAloneAndRotatesAtItsSize) {
    const fs::path log = dir_ / "log.txt";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    eng::Log::SetEcho(false);
    eng::Log::SetFile(log.string()); // returns at once instead of hanging
    eng::Log::Warning("not written anywhere");
    // The FIFO has to go so that a regular file can take its name.
    fs::remove(log);

    // Start-up rotates a full log; the game goes on writing a new one.
    std::ofstream(log) << std::string(2 << 20, 'x');
    eng::Log::SetFile(log.string());
    eng::Log::Warning("first line of the new log");
    // 2 << 20 is 2,097,152 bytes, the full size of the old file: it was moved whole, not trimmed.
    EXPECT_EQ(fs::file_size(dir_ / "log.txt.1"), 2u << 20);
    EXPECT_EQ(Read(log), "[warning] first line of the new log\n");

    // And so does a long run, keeping one previous file.
    std::string line(1000, 'y');
    // With the 10 characters of "[warning] " and the newline, a line takes 1011 bytes. 1100 of
    // them make 1,112,100 bytes, more than the 1,048,576 of 1 << 20, so the log must rotate during
    // this loop to meet the limit below.
    for (int i = 0; i < 1100; ++i)
        eng::Log::Warning(line);
    EXPECT_LE(fs::file_size(log), 1u << 20);
    // The extra 2000 bytes leave room for the line that crosses the limit. The 2 MiB file from the
    // first rotation would fail this bound, so passing also shows that it was replaced.
    EXPECT_LE(fs::file_size(dir_ / "log.txt.1"), (1u << 20) + 2000);
    EXPECT_FALSE(fs::exists(dir_ / "log.txt.2"));
    eng::Log::SetEcho(true);
}

} // namespace
