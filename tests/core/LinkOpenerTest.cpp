/*
 * Checks which links count as openable and what the opener program receives, away from the user's
 * real desktop settings. A test writes desktop files into temporary XDG folders to give a scheme a
 * handler, then asks CanOpen, or calls Open and reads back the arguments the script saved. The
 * script is a separate process, so Args polls for its file, and a failure is awaited while the
 * engine steps. The environment and the opener are process-wide, so TearDown puts them back.
 */
#include "engine/core/LinkOpener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// A desktop of its own: XDG folders and an opener script in a temporary folder.
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("mindloom-links-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* d : {"config", "etc", "data/applications", "share/applications"})
            fs::create_directories(root_ / d);
        // Has to run before the setenv calls, which overwrite the values. A variable that was not
        // set leaves no entry here, and TearDown then leaves it unset.
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            if (const char* old = std::getenv(v))
                saved_.emplace_back(v, old);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "etc").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "share").c_str(), 1);
        // Records its arguments, one a line, and ends with the status the test asks for.
        Write("opener", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                            (root_ / "args").string() + ".tmp\"\nmv \"" + (root_ / "args").string() +
                            ".tmp\" \"" + (root_ / "args").string() + "\"\nexit ${OPENER_STATUS:-0}\n");
        // ofstream creates files without execute permission, and the script could not be started
        // without it.
        fs::permissions(root_ / "opener", fs::perms::owner_all);
        LinkOpener::SetOpener({(root_ / "opener").string(), "--new-window"});
        Application::SetHeadless(false);
    }
    void TearDown() override {
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            unsetenv(v);
        for (auto& [k, v] : saved_)
            setenv(k.c_str(), v.c_str(), 1);
        unsetenv("OPENER_STATUS");
        LinkOpener::SetOpener({"xdg-open"});
        fs::remove_all(root_);
    }
    // The folder in rel must exist already, as ofstream neither creates it nor throws by default.
    // Writing to an existing file replaces its text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    /// The opener's arguments once it has run.
    std::vector<std::string> Args() {
        // Waits up to 500 times 10 ms, about 5 s. If the file does not appear, the result is an
        // empty list, so the caller's comparison fails instead of hanging.
        for (int i = 0; i < 500 && !fs::exists(root_ / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> out;
        std::ifstream in(root_ / "args");
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    fs::path root_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(LinkOpenerTest, SchemesAreReadFromTheLink) {
    EXPECT_EQ(LinkOpener::Scheme("market://details?id=x"), "market");
    EXPECT_EQ(LinkOpener::Scheme("HTTPS://example.org"), "https");
    EXPECT_EQ(LinkOpener::Scheme("mailto:a@b.example"), "mailto");
    // An empty result means no scheme: no colon at all, nothing in front of it, or a digit first
    // where URI syntax wants a letter.
    EXPECT_EQ(LinkOpener::Scheme("no scheme here"), "");
    EXPECT_EQ(LinkOpener::Scheme(":x"), "");
    EXPECT_EQ(LinkOpener::Scheme("1ab://x"), "");
}

TEST_F(LinkOpenerTest, AStoreLinkOpensOnlyWhereAnApplicationHandlesItsScheme) {
    const std::string market = "market://details?id=marlo.tiltwit.plumfable";
    // Web and mail links pass although no desktop file has been written yet, so they need an
    // opener but no registered handler.
    EXPECT_TRUE(LinkOpener::CanOpen("https://play.google.com/store/apps/details?id=x"));
    EXPECT_TRUE(LinkOpener::CanOpen("mailto:feedback@plumfable.example"));
    EXPECT_FALSE(LinkOpener::CanOpen(market)) << "nothing handles market:// yet";
    // "marketplace" begins with "market", so a prefix match would accept the wrong entry. The
    // removed association holds the very line that counts under Default Applications, so the
    // section header decides and not the line alone.
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        bool opens;
    } cases[] = {
        {"a desktop entry", "share/applications/store.desktop",
         "[Desktop Entry]\nName=Store\nMimeType=text/plain;x-scheme-handler/market;\n", true},
        {"an entry of another scheme", "data/applications/other.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/marketplace;\n", false},
        {"the user's list", "config/mimeapps.list",
         "[Default Applications]\nx-scheme-handler/market=store.desktop;\n", true},
        {"a removed association", "config/mimeapps.list",
         "[Removed Associations]\nx-scheme-handler/market=store.desktop;\n", false},
        {"the mime cache", "share/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/market=store.desktop;\n", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file, c.text);
        // The answer changes from row to row within one process, so CanOpen has to notice files
        // that came or went since its last call.
        EXPECT_EQ(LinkOpener::CanOpen(market), c.opens);
        // Taken away again so that the next row is judged by its own file alone.
        fs::remove(root_ / c.file);
    }
    LinkOpener::SetOpener({(root_ / "missing-opener").string()});
    EXPECT_FALSE(LinkOpener::CanOpen("https://plumfable.example")) << "no opener, no link";
    // A bare program name this time, where the case above gave a full path; both ways of naming a
    // missing opener must give false.
    LinkOpener::SetOpener({"no-such-program-anywhere"});
    EXPECT_FALSE(LinkOpener::CanOpen("https://plumfable.example"));
}

TEST_F(LinkOpenerTest, TheLinkReachesTheOpenerAsOneArgumentAndAFailingOpenerIsReported) {
    // Words a shell would act on stay plain text.
    const std::string url = "https://plumfable.example/a b;touch \"$HOME/x\"&c=$(id)`id`|";
    struct Case {
        const char* name;
        const char* status;
        bool failed;
    } cases[] = {{"opened", "0", false}, {"the opener fails", "4", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous row would satisfy Args at once and hide what this run passes
        // on.
        fs::remove(root_ / "args");
        // Set before Open, because a child process receives its environment when it is started.
        setenv("OPENER_STATUS", c.status, 1);
        bool failed = false;
        ASSERT_TRUE(LinkOpener::Open(url, [&] { failed = true; }));
        // The opener's own argument comes first and the link last. The link's spaces, quotes and
        // semicolon do not split it into further arguments.
        EXPECT_EQ(Args(), (std::vector<std::string>{"--new-window", url}));
        // Only the failing row enters this loop, with up to 300 rounds of 10 ms for the callback
        // to arrive while the engine steps. In the other row failed already equals the expected
        // value.
        for (int i = 0; i < 300 && failed != c.failed; ++i) {
            Engine::Get().Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(failed, c.failed);
    }
    // SetUp left the XDG folders without any desktop file and this test adds none, so the market
    // scheme has no handler here.
    EXPECT_FALSE(LinkOpener::Open("market://details?id=x")) << "no handler: nothing is started";
}

} // namespace
