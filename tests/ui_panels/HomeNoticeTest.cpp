/*
 * Drives the home screen through its actions and checks which panel ends up on screen and which
 * level is played. The fixture builds a small home object with a hide animation, a level label and
 * three panels. GoToGame plays that animation and the level starts only when it ends, so a test
 * steps frames between an action and its checks. User data, play level and network state are
 * static, which is why the tests set them before they act.
 */
#include "PanelTestUtil.h"

#include "core/Constant.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Text.h"
#include "ui/CommingSoonPanel.h"
#include "ui/Home.h"

using namespace eng;

class HomeTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // "Online" is the test's own word, not the machine's: the suite runs without a network too.
        Application::SetOnline(true);
        // The hide trigger leads to a clip of 0.1 seconds whose end calls AnimSP.Deactive. The
        // tests wait ten frames for that end.
        WriteAsset("anim/Home.json", R"({"parameters": {"hide": "trigger"}, "default": "Show",
            "states": {"Show": {"transitions": [{"to": "Hide", "trigger": "hide"}]},
                       "Hide": {"clip": {"length": 0.1, "tracks": []}, "onEnd": "AnimSP.Deactive"}}})");
        auto* anim = home_->AddComponent<Animator>();
        anim->unscaledTime = true;
        anim->SetController(AnimatorController::Load("anim/Home"));
        // keyObj is home itself, the object the tests find inactive once the clip has ended.
        home_->AddComponent<AnimSP>()->keyObj = home_;
        auto* label = GameObject::New("levelTextParams", home_);
        label->AddComponent<Text>();
        home = home_->AddComponent<Home>();
        home->levelTextParams = label->AddComponent<Localize>();
        game_ = AddPanel(PanelType::GamePanel);
        shop_ = AddPanel(PanelType::ShopPanel);
        notice_ = AddPanel<CommingSoonPanel>(PanelType::CommingSoonPanel);
    }
    void TearDown() override {
        // Both flags are static and would carry over into the next test.
        Application::SetOffline(false);
        Application::SetOnline(false);
        PanelTest::TearDown();
    }
    void ShowHomeAgain() {
        // Hidden first, because ActiveHome(true) does nothing while home is already shown and no
        // new random level would be picked.
        home_->SetActive(false);
        manager_->ActiveHome(true);
    }
    std::string ShownLevel() const { return home->levelTextParams->GetParameter("LEVEL_INDEX"); }

    Home* home = nullptr;
    ProbePanel* game_ = nullptr;
    ProbePanel* shop_ = nullptr;
    CommingSoonPanel* notice_ = nullptr;
};

TEST_F(HomeTest, PlayStartsTheCurrentLevelAfterTheHideAnimation) {
    StaticData::userData.currentLevel = 5;
    StaticData::playLevel = 3; // the level played last does not matter
    Start();
    EXPECT_EQ(ShownLevel(), "5");
    home->OnHomeAction(HomeAction::GoToGame);
    EXPECT_TRUE(home_->ActiveSelf()) << "the level starts only when the animation has ended";
    Frames(10);
    EXPECT_FALSE(home_->ActiveSelf());
    EXPECT_EQ(StaticData::playLevel, 5);
    EXPECT_EQ(Current(), PanelType::GamePanel);
    EXPECT_FALSE(StaticData::randomMode);
}

TEST_F(HomeTest, AllLevelsWonServesTheRandomLevelItShows) {
    // One past the last level stands for a player who has won them all.
    StaticData::userData.currentLevel = Constant::TOTAL_LEVEL + 1;
    Start();
    EXPECT_TRUE(StaticData::randomMode);
    // The level is random, so one pass could land in the range by luck. Each of the 30 passes also
    // checks that the level shown is the one then played.
    for (int i = 0; i < 30; ++i) {
        ShowHomeAgain();
        int shown = std::stoi(ShownLevel());
        EXPECT_EQ(shown, home->randomLv);
        EXPECT_GE(shown, 1);
        EXPECT_LE(shown, Constant::TOTAL_LEVEL - 1);
        home->OnHomeAction(HomeAction::GoToGame);
        Frames(10);
        EXPECT_EQ(StaticData::playLevel, shown);
    }
}

TEST_F(HomeTest, FeatureNoticeLiesOverHome) {
    Start();
    home->OnHomeAction(HomeAction::GoToIQPack);
    Frames(10);
    EXPECT_TRUE(home_->ActiveSelf());
    EXPECT_TRUE(Shown(notice_));
    EXPECT_EQ(notice_->type, 0);
    EXPECT_EQ(manager_->currentPanelActive.Get(), nullptr);
}

TEST_F(HomeTest, OfflineShopAndDailyRewardStayHome) {
    Start();
    Application::SetOffline(true);
    // The same panel set-up is used again after the loop with the network back, which shows that
    // being offline was what kept home on screen.
    for (HomeAction a : {HomeAction::GoToStore, HomeAction::GoToDailyReward}) {
        home->OnHomeAction(a);
        Frames(10);
        EXPECT_TRUE(home_->ActiveSelf()) << static_cast<int>(a);
    }
    EXPECT_FALSE(Shown(shop_));
    Application::SetOffline(false);
    home->OnHomeAction(HomeAction::GoToStore);
    Frames(10);
    EXPECT_FALSE(home_->ActiveSelf());
    EXPECT_TRUE(Shown(shop_));
}

TEST_F(HomeTest, OnlyTheNoticeAfterTheLastLevelClosesToHome) {
    struct Case {
        int type;
        // An empty value leaves the key out of the parameters, so the panel's own default for the
        // type decides: type 1 returns home, type 0 does not.
        std::optional<bool> closeOnHome;
        bool home;
    } cases[] = {{1, std::nullopt, true}, {1, false, false}, {2, false, false}, {0, std::nullopt, false}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // With home hidden beforehand, seeing it at the end can only come from closing the notice.
        home_->SetActive(false);
        ParamDatas p{{"message_type", c.type}};
        if (c.closeOnHome)
            p["close_on_home"] = *c.closeOnHome;
        Open(PanelType::CommingSoonPanel, true, p);
        notice_->OnClose();
        EXPECT_FALSE(home_->ActiveSelf()) << "home comes back only after the close animation";
        Frames(10);
        EXPECT_FALSE(Shown(notice_));
        EXPECT_EQ(home_->ActiveSelf(), c.home);
    }
}
