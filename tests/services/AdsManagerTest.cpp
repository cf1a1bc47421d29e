/*
 * Drives the advert manager through start-up, timed intervals, rewarded videos and offline
 * loading, and checks what the player sees as well as the manager's flags. A test usually takes a
 * manager with its three formats loaded, starts the count, reports a screen and then steps game
 * time in coarse frames until an advert is due. The advert on screen is found by object name, and
 * closing it goes through a real tap. The manager's static calls act on whichever manager exists,
 * so creating one, or leaving it out, is part of the setup. Time scale, settings and preferences
 * are shared state that the checks depend on.
 */
#include "engine/services/AdvertView.h"
#include "tests/net/LocalServer.h"
#include "tests/services/ServicesTest.h"

#include <atomic>

using namespace eng;

namespace {

class AdsManagerTest : public ServicesTest {
protected:
    static AdsManager* MakeAds() { return GameObject::New("AdsManager")->AddComponent<AdsManager>(); }
    /// A manager after start-up, with banner, video and interstitial loaded.
    static AdsManager* ReadyAds() {
        AdsManager* m = MakeAds();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If loading times out, the manager is still returned and the test
        // carries on with it.
        EXPECT_TRUE(
            RunUntil([m] { return m->isInitialize && m->loadBanner && m->loadVideo && m->loadInterstal; }));
        return m;
    }
    // Null means no advert is up. The lookup uses the exact name "Advert", so the banner, a
    // separate object called "AdvertBanner", does not count as one.
    static AdvertView* Shown() {
        GameObject* o = GameObject::Find("Advert");
        return o ? o->GetComponent<AdvertView>() : nullptr;
    }
    /// Waits out the countdown, then taps the close button.
    static void CloseAdvert() {
        // An advert holds the time scale at 0, so this wait can succeed only if the countdown runs
        // independently of scaled time. A failed assertion leaves just this helper, not the
        // calling test.
        ASSERT_TRUE(RunUntil([] {
            return GameObject::Find("Advert/closeBtn") != nullptr &&
                   GameObject::Find("Advert/closeBtn")->ActiveSelf();
        }));
        TapObject("Advert/closeBtn");
        Frames(1);
        ASSERT_EQ(Shown(), nullptr);
    }
    /// Counts game time (0.1 s frames) until just past `seconds` since the count restarted.
    static void CountTo(AdsManager* m, float seconds) {
        // Stops on either condition and drops the result, so callers check startCount to learn
        // which one ended it. A frame adds 0.1 s: a target of 29.8 ends before 29.9, still short
        // of the 30 s limit, while a target of 30.5 normally ends early, when the due interval
        // stops the count.
        RunUntil([m, seconds] { return m->updateTime >= seconds || !m->startCount; }, 0.1f);
    }
};

TEST_F(AdsManagerTest, StartUpAsksTheNetworkOnceThenLoadsAllThreeAndShowsTheBanner) {
    LocalServer server;
    // Atomic because the server's handler runs on a different thread from the test.
    std::atomic<int> hits{0};
    server.server.Get("/generate_204", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 204;
    });
    UseSettings({{"adLoadSeconds", 0.2}, {"connectivityUrl", server.Url("/generate_204")}});
    AdsManager* m = MakeAds();
    // Pending before the first interstitial load: the start-up load still shows nothing.
    m->pendingAds = true;
    m->currentPannel = PanelType::Home;
    Frames(1);
    EXPECT_FALSE(m->isInitialize);
    ASSERT_TRUE(RunUntil([m] { return m->loadBanner && m->loadVideo && m->loadInterstal; }));
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(m->firstLoadInter);
    EXPECT_EQ(Shown(), nullptr);
    GameObject* banner = GameObject::Find("AdvertBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    EXPECT_TRUE(AdsManager::isRewardVideoAvaiable());
}

// The cases that show nothing differ in the pending flag. In a level, or at home without a screen
// change, the advert stays owed; at home with nothing loaded the debt is dropped.
TEST_F(AdsManagerTest, AnIntervalEndsByTheScreenThePlayerIsOn) {
    enum class Expect { None, Interstitial, Video };
    struct Case {
        const char* name;
        PanelType panel;
        bool changeScreen, interLoaded, videoLoaded;
        Expect shown;
        bool pending;
    } cases[] = {
        {"in a level", PanelType::GamePanel, true, true, true, Expect::None, true},
        {"rate prompt", PanelType::RatePanel, true, true, true, Expect::None, true},
        {"coming soon", PanelType::CommingSoonPanel, true, true, true, Expect::None, true},
        {"home after a screen change", PanelType::Home, true, true, true, Expect::Interstitial, false},
        {"home, video in the interstitial's place", PanelType::Home, true, false, true, Expect::Video, false},
        {"home without a screen change", PanelType::Home, false, true, true, Expect::None, true},
        {"home with nothing loaded", PanelType::Home, true, false, false, Expect::None, false},
        {"result panel", PanelType::ResultPanel, true, true, true, Expect::Interstitial, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's manager and any open advert. Without this, Shown() could
        // find the old advert and the static calls could reach the old manager.
        World::Get().Clear();
        FreshServices();
        AdsManager* m = ReadyAds();
        m->loadInterstal = c.interLoaded;
        m->loadVideo = c.videoLoaded;
        AdsManager::StartCountTime();
        AdsManager::ChangeScreen(c.panel);
        // Written after ChangeScreen so that the case's value stands, whatever that call left in
        // the flag.
        m->changeScreen = c.changeScreen;
        CountTo(m, 29.8f);
        EXPECT_TRUE(m->startCount);
        EXPECT_EQ(Shown(), nullptr);
        CountTo(m, 30.5f);
        EXPECT_FALSE(m->startCount && c.shown == Expect::None);
        AdvertView* v = Shown();
        switch (c.shown) {
        case Expect::None:
            EXPECT_EQ(v, nullptr);
            EXPECT_FALSE(m->startCount);
            break;
        case Expect::Interstitial:
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->format, AdFormat::Interstitial);
            break;
        case Expect::Video:
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->format, AdFormat::Rewarded);
            // These 5 seconds are added to the next interval, making it 30 + 5 = 35.
            EXPECT_EQ(m->bonusTime, 5);
            break;
        }
        EXPECT_EQ(m->pendingAds, c.pending);
    }
}

TEST_F(AdsManagerTest, NextIntervalIs30AfterAnInterstitialAnd35AfterAVideo) {
    AdsManager* m = ReadyAds();
    AdsManager::StartCountTime();
    AdsManager::ChangeScreen(PanelType::Home);
    CountTo(m, 30.5f);
    ASSERT_NE(Shown(), nullptr);
    CloseAdvert();
    EXPECT_TRUE(m->startCount);
    EXPECT_LT(m->updateTime, 0.1f);
    EXPECT_EQ(m->bonusTime, 0);
    EXPECT_FALSE(m->changeScreen);
    // Another interstitial has to be loaded before the video part begins, so the next interval has
    // something to show.
    ASSERT_TRUE(RunUntil([m] { return m->loadInterstal; }, 0.02f));

    int paid = 0;
    AdsManager::ShowRewardVideo([&] { ++paid; });
    ASSERT_NE(Shown(), nullptr);
    CloseAdvert();
    EXPECT_EQ(paid, 1);
    // Closing the interstitial cleared the screen-change flag, and an interval ending at home
    // without it shows nothing.
    AdsManager::ChangeScreen(PanelType::Home);
    // Zeroed by hand so that the 35 s are measured from here, whatever time has already been
    // counted.
    m->updateTime = 0;
    CountTo(m, 34.5f);
    EXPECT_TRUE(m->startCount); // 30 s passed, not yet due
    CountTo(m, 35.5f);
    EXPECT_FALSE(m->startCount);
}

TEST_F(AdsManagerTest, CountingStandsStillWhileTheGameIsPaused) {
    AdsManager* m = ReadyAds();
    AdsManager::StartCountTime();
    AdsManager::ChangeScreen(PanelType::Home);
    CountTo(m, 10);
    float before = m->updateTime;
    Time::timeScale = 0;
    // 600 frames of 0.1 s make 60 s, twice the interval, so a count that ignored the time scale
    // would certainly have come due.
    Frames(600, 0.1f);
    EXPECT_EQ(m->updateTime, before);
    EXPECT_EQ(Shown(), nullptr);
    Time::timeScale = 1;
    // The count resumes from about 10 s instead of starting over.
    CountTo(m, 30.5f);
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(AdsManagerTest, ARewardedVideoPaysOnlyOnceRunToItsEndAndClosed) {
    AdsManager* m = ReadyAds();
    StaticData::playLevel = 12;
    int paid = 0;
    AdsManager::ShowRewardVideo([&] { ++paid; });
    AdvertView* v = Shown();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->format, AdFormat::Rewarded);
    EXPECT_FALSE(AdsManager::isRewardVideoAvaiable()); // used up until it loads again
    EXPECT_EQ(Time::timeScale, 0);                     // the game stands still under it
    // Before the countdown ends there is no close button; taps land on the advert itself.
    Frames(10);
    // Taken while the button is still missing, so the same point can be probed before and after
    // the countdown: first it hits the advert, later the button.
    Vec2 closeSpot = v->CloseRect().Center();
    GameObject* picked = EventSystem::Get().Pick(closeSpot);
    EXPECT_EQ(picked, v->gameObject) << (picked ? picked->Path() : "none");
    Tap(closeSpot);
    Frames(1);
    EXPECT_NE(Shown(), nullptr);
    EXPECT_EQ(paid, 0);
    // Ran to its end, not yet closed: still nothing.
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Advert/closeBtn") != nullptr; }));
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(EventSystem::Get().Pick(closeSpot), GameObject::Find("Advert/closeBtn"));
    CloseAdvert();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Preferences::GetInt("totalVideo"), 2);
    // The reward reloads the video for the next offer.
    EXPECT_TRUE(RunUntil([] { return AdsManager::isRewardVideoAvaiable(); }));
    EXPECT_EQ(m->bonusTime, 5);
}

TEST_F(AdsManagerTest, AnAdvertShownWhilePausedLeavesTheGamePaused) {
    ReadyAds();
    Time::timeScale = 0;
    AdsManager::ShowInterstitialAds();
    ASSERT_NE(Shown(), nullptr);
    CloseAdvert();
    // Closing restores the time scale found at opening, not a fixed 1.
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(AdsManagerTest, AVideoThatCannotBeShownDoesNothing) {
    CaptureLog();
    int paid = 0;
    AdsManager::ShowRewardVideo([&] { ++paid; }); // no manager at all
    AdsManager* m = MakeAds();
    // A non-zero value, so that a refused video resetting the count would be noticed.
    m->updateTime = 12;
    // No frame has run since the manager was created, so its initialisation cannot have finished.
    AdsManager::ShowRewardVideo([&] { ++paid; }); // not initialised yet
    Frames(2);
    EXPECT_EQ(CountLogged("Cant Show reward video"), 2);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(m->updateTime, 12);
    EXPECT_EQ(m->bonusTime, 0);
    EXPECT_FALSE(AdsManager::isRewardVideoAvaiable());
    EXPECT_FALSE(Preferences::HasKey("totalVideo"));
}

TEST_F(AdsManagerTest, OfflineLoadsFailAndTheNextLevelAsksAgain) {
    CaptureLog();
    Application::SetOffline(true);
    AdsManager* m = MakeAds();
    // The interstitial's failure serves as the end of the whole load round: the banner and video
    // failures must already be logged by then.
    ASSERT_TRUE(RunUntil([this] { return Logged("Loaded InterAds fail"); }));
    // Initialisation completes even offline; just the loads fail, which lets a later CheckAds
    // retry them.
    EXPECT_TRUE(m->isInitialize);
    EXPECT_TRUE(Logged("Initialization complete :"));
    EXPECT_TRUE(Logged("Loaded Banner Fail"));
    EXPECT_TRUE(Logged("Loaded VideoAds Fail"));
    EXPECT_FALSE(m->loadBanner || m->loadVideo || m->loadInterstal);
    AdsManager::ShowBannerMainMenu("home");
    EXPECT_TRUE(Logged("AAAA Cant Show Banner"));
    Application::SetOffline(false);
    AdsManager::CheckAds();
    EXPECT_TRUE(RunUntil([m] { return m->loadBanner && m->loadVideo && m->loadInterstal; }));
    EXPECT_NE(GameObject::Find("AdvertBanner"), nullptr);
}

TEST_F(AdsManagerTest, LevelsStartedBeforeInitialisationAskOnce) {
    CaptureLog();
    AdsManager* m = MakeAds();
    // Both calls come before the first frame, while initialisation is pending, and must not start
    // a second one or a second interstitial load.
    AdsManager::CheckAds();
    AdsManager::CheckAds();
    ASSERT_TRUE(RunUntil([m] { return m->loadInterstal; }));
    EXPECT_EQ(CountLogged("Initialization complete :"), 1);
    EXPECT_EQ(CountLogged("Loaded InterAds"), 1);
}

TEST_F(AdsManagerTest, StaticCallsWithoutAManagerAreHarmless) {
    AdsManager::CheckAds();
    AdsManager::StartCountTime();
    AdsManager::ChangeScreen(PanelType::Home);
    AdsManager::ShowInterstitialAds();
    AdsManager::ShowBannerMainMenu();
    EXPECT_FALSE(AdsManager::isRewardVideoAvaiable());
    // Gives anything the calls might have deferred a few frames to appear.
    Frames(3);
    EXPECT_EQ(Shown(), nullptr);
}

} // namespace
