/*
 * Drives FirebaseManager through start-up, event tracking, remote configuration and the update
 * prompt, and checks the social service at the end. Most tests add the manager to a game object,
 * run frames until a log line shows that the first fetch has ended, then read the results from
 * analytics.jsonl, Preferences and the captured log. Remote replies come from a server on this
 * machine, one path per kind of answer. The manager's static fields outlive its game object, so
 * the fixture and the table loops reset them between runs.
 */
#include "services/FacebookManager.h"
#include "tests/net/LocalServer.h"
#include "tests/services/ServicesTest.h"

#include <regex>

using namespace eng;

namespace {

class FirebaseManagerTest : public ServicesTest {
protected:
    /// A manager whose start-up (dependency check, defaults, first fetch) has run.
    FirebaseManager* StartedManager() {
        auto* m = GameObject::New("FirebaseManager")->AddComponent<FirebaseManager>();
        // Either line ends the wait, because the fixture's remote configuration has no address and
        // its fetch ends in an error. CaptureLog has to run before this helper: without it no line
        // is recorded and the wait runs into its time limit.
        EXPECT_TRUE(
            RunUntil([this] { return Logged("Fetch encountered an error.") || Logged("Fetch completed"); }));
        return m;
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        // The default makes lines without an "event" key, such as user properties, compare as an
        // empty text instead of throwing.
        for (auto& l : AnalyticsLines())
            if (l.value("event", "") == name)
                out.push_back(l);
        return out;
    }
};

TEST_F(FirebaseManagerTest, EventsAndAdvertTotalsAreWrittenAsJsonLines) {
    CaptureLog();
    StartedManager();
    EXPECT_TRUE(Logged("Enabling data collection."));
    EXPECT_TRUE(Logged("Fetching Data"));
    // Start-up logs this event itself, before the test tracks anything.
    EXPECT_EQ(Events("screen_loading_splash").size(), 1u);

    FirebaseManager::FirebaseTrackStartLevel(12);
    FirebaseManager::FirebaseTrackAds(AdsType::Video, 7);
    FirebaseManager::FirebaseTrackAds(AdsType::Video, 8);
    FirebaseManager::FirebaseTrackAds(AdsType::InterLose, 9);
    FirebaseManager::FirebaseTrackEndLevel(12); // a log line only
    FirebaseManager::FirebaseTrackQuitGame(3);

    auto start = Events("start_level_12");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0]["params"].empty());
    EXPECT_TRUE(start[0]["time"].is_string());
    std::vector<std::string> totals;
    for (auto& l : AnalyticsLines())
        if (l.value("userProperty", "") == "totalVideo")
            totals.push_back(l["value"]);
    // The counter starts from one when nothing is stored, so the first video writes "2" and the
    // second "3". The single interstitial likewise leaves totalInter at 2.
    EXPECT_EQ(totals, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Preferences::GetInt("totalVideo"), 3);
    EXPECT_EQ(Preferences::GetInt("totalInter"), 2);
    auto videos = Events("view_ads_video");
    ASSERT_EQ(videos.size(), 2u);
    // The level belongs to the advert just tracked, so the second line carries 8, not 7.
    EXPECT_EQ(videos[1]["params"], nlohmann::json({{"level", 8}}));
    auto inter = Events("view_ads_inter");
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter[0]["params"], nlohmann::json({{"level", 9}, {"type_ads", "InterLose"}}));
    EXPECT_EQ(Events("quit_game")[0]["params"], nlohmann::json({{"level", 3}}));
    EXPECT_TRUE(Logged("FirebaseTrackEndLevel 12"));
    // Looks through the names of all events, so an end-of-level event would be found whatever
    // number it carried.
    for (auto& l : AnalyticsLines())
        EXPECT_FALSE(l.contains("event") &&
                     l["event"].get<std::string>().find("end_level") != std::string::npos);
}

TEST_F(FirebaseManagerTest, TheMessagingTokenIsNeverWritten) {
    CaptureLog();
    StartedManager();
    ASSERT_TRUE(RunUntil([this] { return Logged("Received Registration Token"); }));
    // The token's value is not known here, so the test searches for its shape: 64 lowercase hex
    // digits in a row.
    std::regex token("[0-9a-f]{64}");
    std::ifstream in(data_ / "analytics.jsonl");
    // The file is searched as raw text, so a token inside any key, value or nested parameter would
    // be found.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(std::regex_search(all, token));
    // The log sink may run on another thread, so log_ is read under the same lock that guards its
    // writes.
    std::lock_guard lock(logMutex_);
    for (auto& l : log_)
        EXPECT_FALSE(std::regex_search(l, token)) << l;
}

TEST_F(FirebaseManagerTest, EventsLoggedBeforeTheServiceIsUpAreWrittenInOrderOnceItIs) {
    // These calls come before any manager exists, so the service has to hold them in memory.
    FirebaseManager::FirebaseTrackStartLevel(1);
    FirebaseManager::FirebaseTrackHomeScreen();
    FirebaseManager::FirebaseTrackAds(AdsType::Video, 1);
    EXPECT_TRUE(AnalyticsLines().empty()); // nothing yet: collection is not switched on
    CaptureLog();
    StartedManager();
    std::vector<std::string> seen;
    for (auto& l : AnalyticsLines())
        seen.push_back(l.contains("event") ? l["event"].get<std::string>()
                                           : l["userProperty"].get<std::string>());
    // Held entries come out in call order and ahead of the start-up event. One advert gives two of
    // them: its running total first, then the view event.
    EXPECT_EQ(seen, (std::vector<std::string>{"start_level_1", "screen_loaded_home", "totalVideo",
                                              "view_ads_video", "screen_loading_splash"}));
    // Switched off, nothing more is kept or written.
    AnalyticsService::Get().SetAnalyticsCollectionEnabled(false);
    // An event logged while collection is off is dropped, not held, so switching on again adds no
    // line for level 2.
    FirebaseManager::FirebaseTrackStartLevel(2);
    AnalyticsService::Get().SetAnalyticsCollectionEnabled(true);
    EXPECT_EQ(AnalyticsLines().size(), seen.size());
}

TEST_F(FirebaseManagerTest, AFailedDependencyCheckSetsNothingUp) {
    CaptureLog();
    // A data folder that does not exist makes the dependency check fail. The real path is put back
    // after three frames, so the empty analytics file below is not merely the result of a bad
    // path.
    Application::SetPersistentDataPath((data_ / "missing").string());
    auto* m = GameObject::New("FirebaseManager")->AddComponent<FirebaseManager>();
    Frames(3);
    Application::SetPersistentDataPath(data_.string());
    EXPECT_EQ(m->dependencyStatus, static_cast<int>(DependencyStatus::UnavailablePermission));
    EXPECT_TRUE(Logged("UnavailablePermission"));
    EXPECT_FALSE(FirebaseManager::firebaseInitialized);
    EXPECT_FALSE(Logged("Fetching Data"));
    // After a failed check collection stays off, so this event must not reach the file.
    FirebaseManager::FirebaseTrackStartLevel(2);
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(FirebaseManagerTest, AFetchStoresTheRemoteValuesAndAFailedOneChangesNothing) {
    LocalServer server;
    // 4294967301 is 2^32 + 5, so the stored int is expected to be 5. The quoted "4" checks that a
    // number sent as text is accepted too.
    server.Json("/good",
                R"({"lastestVersion": "2.0", "countShowInter": 4294967301, "countshowInterAfterTen": 3,
                           "countshowInterLose": "4", "limitTimeshowInter": 45})");
    server.Json("/entries", R"({"entries": {"lastestVersion": "3.1", "countShowInter": "6"}})");
    // The object breaks off after a comma, so parsing fails although the version itself could be
    // read.
    server.Json("/malformed", R"({"lastestVersion": "2.0",)");
    server.Json("/array", R"(["2.0"])");
    server.Json("/missing", "{}", 404);
    // This reply has to be held for longer than the 0.3 s timeout used for its case.
    server.Slow("/slow", 30);
    server.server.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "120");
    });
    // Twenty nines do not fit in a 64-bit integer, so reading the header has to cope with overflow
    // as well as with a huge wait.
    server.server.Get("/busyforever", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "99999999999999999999");
    });
    // One array nested 100,000 deep: walking it recursively would overflow the stack.
    server.Json("/deep", std::string(100000, '['));
    // Unlike the reply above, the brackets here are balanced, so this is valid JSON and depth is
    // the sole reason to refuse it.
    server.Json("/deepentries", R"({"entries": {"lastestVersion": )" + std::string(50000, '[') +
                                    std::string(50000, ']') + "}}");
    // taskLine ends the wait and statusLine is searched for as part of a line, so it may be just
    // the start of one. version and count are what Preferences must hold afterwards; "1.5" and 9
    // mean that the earlier values survived.
    struct Case {
        const char* name;
        std::string url;
        const char* taskLine;
        const char* statusLine;
        std::string version;
        int count;
    } cases[] = {
        {"good reply", server.Url("/good"), "Fetch completed successfully!", "Remote data loaded and ready",
         "2.0", 5},
        {"under entries", server.Url("/entries"), "Fetch completed successfully!", "Remote data loaded",
         "3.1", 6},
        {"malformed JSON", server.Url("/malformed"), "Fetch encountered an error.",
         "Fetch failed for unknown reason", "1.5", 9},
        {"not an object", server.Url("/array"), "Fetch encountered an error.", "Fetch failed for unknown",
         "1.5", 9},
        {"HTTP error", server.Url("/missing"), "Fetch encountered an error.", "Fetch failed for unknown",
         "1.5", 9},
        {"past the timeout", server.Url("/slow"), "Fetch encountered an error.", "Fetch failed for unknown",
         "1.5", 9},
        {"no server", DeadUrl(), "Fetch encountered an error.", "Fetch failed for unknown", "1.5", 9},
        {"throttled", server.Url("/busy"), "Fetch encountered an error.", "Fetch throttled until ", "1.5", 9},
        {"throttled for ages", server.Url("/busyforever"), "Fetch encountered an error.",
         "Fetch throttled until ", "1.5", 9},
        {"nested too deep", server.Url("/deep"), "Fetch encountered an error.", "Fetch failed for unknown",
         "1.5", 9},
        {"entries nested too deep", server.Url("/deepentries"), "Fetch encountered an error.",
         "Fetch failed for unknown", "1.5", 9},
        {"no address", "", "Fetch encountered an error.", "Fetch failed for unknown", "1.5", 9},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager of the previous case goes before the services it used are replaced.
        World::Get().Clear();
        FreshServices();
        // Only the held reply meets a short timeout, so no answered case races its server.
        bool held = std::string(c.name) == "past the timeout";
        RemoteConfig::Set(std::make_unique<HttpRemoteConfig>(c.url, held ? 0.3 : 10.0));
        // The static field would otherwise still hold the version fetched by the previous case.
        FirebaseManager::lastestVersion.clear();
        log_.clear();
        // This is called for the Debug level it sets; its sink is replaced a few lines below.
        CaptureLog();
        // Values stored by an earlier run.
        Preferences::SetString("lastestVersion", "1.5");
        // Failing cases must leave this 9 and the version "1.5" untouched, while successful ones
        // overwrite both.
        Preferences::SetInt("countShowInter", 9);
        std::thread::id handledOn;
        // Besides keeping the line, this sink notes the thread that logged the latest one starting
        // with "Fetch ", which shows where the result was handled.
        Log::SetSink([&](LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
            if (line.rfind("Fetch ", 0) == 0)
                handledOn = std::this_thread::get_id();
        });
        auto* m = GameObject::New("FirebaseManager")->AddComponent<FirebaseManager>();
        ASSERT_TRUE(RunUntil([&] { return Logged(c.taskLine); }));
        EXPECT_EQ(handledOn, std::this_thread::get_id()); // handled on the main thread
        EXPECT_TRUE(Logged(c.statusLine));
        EXPECT_EQ(Preferences::GetString("lastestVersion"), c.version);
        // A failed fetch leaves the static field empty; the stored "1.5" is not copied into it.
        EXPECT_EQ(FirebaseManager::lastestVersion, c.version == "1.5" ? "" : c.version);
        EXPECT_EQ(Preferences::GetInt("countShowInter"), c.count);
        // The member keeps its own default of 2 after a failure, even though 9 is stored.
        EXPECT_EQ(m->countshowInter, c.version == "1.5" ? 2 : c.count);
        if (std::string(c.name).rfind("throttled", 0) == 0) {
            // However long the server asks for, the wait is at most a day.
            auto wait = RemoteConfig::Get().Info().throttledEndTime - std::chrono::system_clock::now();
            // The shorter header asks for 120 s, and the bound of 100 leaves 20 s for the time
            // that passes before this check. The oversized one must come out at no more than 24
            // hours.
            EXPECT_GT(wait, std::chrono::seconds(100));
            EXPECT_LE(wait, std::chrono::hours(24));
        }
        if (std::string(c.name) == "good reply") {
            EXPECT_EQ(Preferences::GetInt("countshowInterAfterTen"), 3);
            EXPECT_EQ(Preferences::GetInt("countshowInterLose"), 4);
            // The interval stays a local setting.
            EXPECT_FALSE(Preferences::HasKey("limitTimeshowInter"));
        }
        // The sink refers to handledOn, which ends with this pass of the loop, so it is removed
        // first.
        Log::SetSink(nullptr);
    }
}

TEST_F(FirebaseManagerTest, RemoteValuesFallBackToTheDefaultsInTheirTypes) {
    HttpRemoteConfig config("", 0.3);
    // Defaults are kept as texts and converted when read, so "30.0" gives 30.0 as a double and 30
    // as an integer.
    config.SetDefaults({{"countShowInter", "2"}, {"lastestVersion", ""}, {"limitTimeshowInter", "30.0"}});
    EXPECT_EQ(config.GetValue("countShowInter").LongValue(), 2);
    EXPECT_EQ(config.GetValue("countShowInter").source, ConfigValue::Source::Default);
    EXPECT_EQ(config.GetValue("limitTimeshowInter").DoubleValue(), 30.0);
    EXPECT_EQ(config.GetValue("limitTimeshowInter").LongValue(), 30);
    // A key with neither a fetched value nor a default still gives a usable value: source Static
    // and number 0.
    EXPECT_EQ(config.GetValue("nothing").source, ConfigValue::Source::Static);
    EXPECT_EQ(config.GetValue("nothing").LongValue(), 0);
    // Nothing was fetched, so there is nothing to activate.
    EXPECT_FALSE(config.ActivateFetched());
}

TEST_F(FirebaseManagerTest, TheUpdatePanelOpensOnlyForANewerMajorVersion) {
    // Only the number before the first dot decides. "1.9" against "1.12" is 1 against 1 and stays
    // shut, while "9.0" against "10.1" must compare as numbers, since text order would put 10
    // before 9. A side that does not start with a number never opens the panel.
    struct Case {
        const char* app;
        const char* stored; // null: nothing stored
        bool opens;
    } cases[] = {
        {"1.4", "2.0", true},   {"1.4", "1.9", false},  {"1.4", nullptr, false}, {"1.9", "1.12", false},
        {"1.9", "2.0", true},   {"9.0", "10.1", true},  {"2.0", "1.0", false},   {"1.4", "2", true},
        {"1.4", "v2.0", false}, {"beta", "2.0", false}, {"1.4", "", false},      {"1.4", ".5", false},
    };
    std::string oldVersion = Application::Version();
    std::vector<std::pair<PanelType, bool>> opened;
    FirebaseManager::activePanel = [&](PanelType t, const ParamDatas& p) {
        // The fallback is true, so a call that leaves out force_close fails the check for false
        // below.
        opened.push_back({t, ParamBool(p, "force_close", true)});
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " vs " + (c.stored ? c.stored : "none"));
        opened.clear();
        Application::SetVersion(c.app);
        // Clears the version stored by the previous case, which the cases with nothing stored
        // depend on.
        Preferences::DeleteAll();
        if (c.stored)
            Preferences::SetString("lastestVersion", c.stored);
        FirebaseManager::CheckUpdate();
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].first, PanelType::UpdatePannel);
            EXPECT_FALSE(opened[0].second);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    // The version belongs to the whole process and would leak into later tests.
    Application::SetVersion(oldVersion);
}

TEST_F(FirebaseManagerTest, TheAppVersionSettingWinsOverTheBuiltOne) {
    int opened = 0;
    FirebaseManager::activePanel = [&](PanelType, const ParamDatas&) { ++opened; };
    Preferences::SetString("lastestVersion", "2.0");
    // Against a stored 2.0, the setting 1.4 opens the panel and 2.3 does not, so the count stays
    // at one after both calls.
    UseSettings({{"appVersion", "1.4"}});
    FirebaseManager::CheckUpdate();
    UseSettings({{"appVersion", "2.3"}});
    FirebaseManager::CheckUpdate();
    EXPECT_EQ(opened, 1);
}

TEST_F(FirebaseManagerTest, TheSocialSdkReportsActivationAndCoveringStopsGameTime) {
    GameObject::New("FacebookManager")->AddComponent<FacebookManager>();
    ASSERT_TRUE(RunUntil([] { return SocialService::Get().IsInitialized(); }));
    Frames(1);
    int activations = 0;
    // Each matching line adds one, so a repeated activation report would show up as 2.
    for (auto& l : AnalyticsLines())
        activations += l.value("social", "") == "activate_app";
    EXPECT_EQ(activations, 1);
    ASSERT_TRUE(Automation::Run("socialCover", true));
    EXPECT_EQ(Time::timeScale, 0);
    double before = Time::time;
    // Five frames run while covered, yet game time must not move, because it advances by scaled
    // steps.
    Frames(5);
    EXPECT_EQ(Time::time, before);
    ASSERT_TRUE(Automation::Run("socialCover", false));
    EXPECT_EQ(Time::timeScale, 1);
}

} // namespace
