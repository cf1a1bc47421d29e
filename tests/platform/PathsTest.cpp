/*
 * Checks how the data and assets folders are chosen from environment variables, and how folders
 * are created on disk. Tests that change variables first create EnvGuard objects, which put the
 * process-wide environment back when the test ends, even after a failed assertion. The folder test
 * works on the real file system, under a temporary root named after the process id.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (v)
            old_ = v;
    }
    // had_ keeps "was unset" apart from "was set to an empty string", so an unset variable is
    // removed again rather than left empty.
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(Paths, DataFolderFollowsXdgWithHomeFallback) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg/", 1);
    EXPECT_EQ(Paths::DefaultDataFolder(), "/data/xdg/mindloom");
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(Paths::DefaultDataFolder(), "/home/player/.local/share/mindloom");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Paths::DefaultDataFolder(), "/home/player/.local/share/mindloom");
}

TEST(Paths, EnsureFolderCreatesPrivateFoldersWithParents) {
    auto root = std::filesystem::temp_directory_path() / ("mindloom_paths_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::string folder = (root / "share" / "mindloom").string() + "/";
    ASSERT_TRUE(Paths::EnsureFolder(folder));
    struct stat st {};
    ASSERT_EQ(stat((root / "share" / "mindloom").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: 0700 is owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(Paths::EnsureFolder(folder)); // already there
    std::string file = (root / "file").string();
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    EXPECT_FALSE(Paths::EnsureFolder(file));
    std::filesystem::remove_all(root);
}

TEST(Paths, AssetsFolderCanBeOverridden) {
    EnvGuard assets("MINDLOOM_ASSETS");
    unsetenv("MINDLOOM_ASSETS");
    EXPECT_EQ(Paths::AssetsFolder(), MINDLOOM_ASSETS_DIR);
    setenv("MINDLOOM_ASSETS", "/opt/mindloom/assets/", 1);
    EXPECT_EQ(Paths::AssetsFolder(), "/opt/mindloom/assets");
    EXPECT_EQ(Paths::Asset("sprites/a.png"), "/opt/mindloom/assets/sprites/a.png");
    EXPECT_EQ(Paths::Asset("/abs/b.png"), "/abs/b.png");
}

} // namespace
} // namespace eng
