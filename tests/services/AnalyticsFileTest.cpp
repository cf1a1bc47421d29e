/*
 * Exercises the analytics file on a real file system. Each test points the persistent data path at
 * an emptied temporary folder, puts something at FilePath(), calls AppendLine and reads the bytes
 * back.
 */
#include "engine/core/Application.h"
#include "engine/services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

/// A data folder of its own for each test.
class AnalyticsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs at the same time apart. Tests in one process share the
        // name, so anything left over is removed first.
        dir_ = fs::temp_directory_path() / ("mindloom-analytics-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        eng::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(AnalyticsFile, ALinkOrFifoInItsPlaceIsLeftAlone) {
    const std::string path = eng::FileAnalytics::FilePath();
    Write(File("elsewhere"), "theirs\n");
    fs::create_symlink(File("elsewhere"), path);
    EXPECT_FALSE(eng::FileAnalytics::AppendLine({{"event", "start_level_1"}}));
    EXPECT_EQ(Read(File("elsewhere")), "theirs\n");

    fs::remove(path);
    // Opening a FIFO for writing normally blocks until a reader opens it, and here nothing ever
    // reads.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(eng::FileAnalytics::AppendLine({{"event", "start_level_1"}})); // at once, no hang
}

TEST_F(AnalyticsFile, AFullFileMovesAsideAndANewOneBegins) {
    const std::string path = eng::FileAnalytics::FilePath();
    // 2 << 20 is 2,097,152 bytes, which counts as full: the next append finds it and moves it
    // whole to ".1".
    const std::string full(2 << 20, 'x');
    Write(path, full);
    ASSERT_TRUE(eng::FileAnalytics::AppendLine({{"event", "start_level_2"}}));
    EXPECT_EQ(Read(path + ".1"), full);
    EXPECT_EQ(Read(path), "{\"event\":\"start_level_2\"}\n");
    ASSERT_TRUE(eng::FileAnalytics::AppendLine({{"event", "start_level_3"}}));
    EXPECT_EQ(Read(path + ".1"), full); // only a full file moves
}

} // namespace
