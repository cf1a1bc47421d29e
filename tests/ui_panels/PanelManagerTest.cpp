/*
 * Checks which panel is visible and which one holds the current role as panels are opened, closed,
 * paused and resumed, through the manager's calls, the panels' own handlers and the back key. The
 * first fixture registers ready-made panels while the manager object is still inactive, and
 * Start() then activates it and runs one frame. Visibility and the current role are asserted
 * separately, because a panel can be on screen without being current. Hiding usually plays a 0.1 s
 * Close clip, so many checks wait ten frames first, about 0.167 s at 1/60 s each. The second
 * fixture lists templates instead and follows when, where and how often panels are made from them.
 */
#include "PanelTestUtil.h"

#include "core/LevelMapBase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/GamePanel.h"
#include "ui/PausePanel.h"

using namespace eng;

class PanelManagerTest : public PanelTest {
protected:
    // Panels go in before Start(), so the manager has its full list when it wakes. The game and
    // pause panels are the real classes; the other types get a ProbePanel, whose counter shows how
    // often InitData ran.
    void SetUp() override {
        PanelTest::SetUp();
        game_ = AddPanel<GamePanel>(PanelType::GamePanel);
        // The tests read the hint balance through this text, so it has to be attached before the
        // game panel is first opened.
        auto* count = GameObject::New("hintCountText", game_->gameObject);
        game_->hintCountText = count->AddComponent<Text>();
        pause_ = AddPanel<PausePanel>(PanelType::PausePanel);
        result_ = AddPanel(PanelType::ResultPanel);
        select_ = AddPanel(PanelType::SelectLevelPanel);
        rate_ = AddPanel(PanelType::RatePanel);
        notice_ = AddPanel(PanelType::CommingSoonPanel);
        update_ = AddPanel(PanelType::UpdatePannel);
        hint_ = AddPanel(PanelType::HintPanel);
        overHint_ = AddPanel(PanelType::OverHintPanel);
    }
    // Returns null for a type without a probe, GamePanel and PausePanel included. Shown()
    // dereferences its argument, so pass only types that SetUp gave a probe.
    ProbePanel* Probe(PanelType t) {
        for (ProbePanel* p : {result_, select_, rate_, notice_, update_, hint_, overHint_})
            if (p->panelType == t)
                return p;
        return nullptr;
    }
    GamePanel* game_ = nullptr;
    PausePanel* pause_ = nullptr;
    ProbePanel *result_ = nullptr, *select_ = nullptr, *rate_ = nullptr, *notice_ = nullptr,
               *update_ = nullptr, *hint_ = nullptr, *overHint_ = nullptr;
};

// The instance is null until the manager object is activated. Without the first-launch flag set,
// starting shows home and creates no level.
TEST_F(PanelManagerTest, StartShowsHomeAndPublishesTheInstance) {
    EXPECT_EQ(PanelManager::Instance(), nullptr);
    Start();
    EXPECT_EQ(PanelManager::Instance(), manager_);
    EXPECT_TRUE(home_->ActiveSelf());
    EXPECT_EQ(LevelManager::GetInstance()->GetPlayLevel(), nullptr);
}

TEST_F(PanelManagerTest, OverlaysLieOnTopWithoutBecomingCurrent) {
    Start();
    // Each round begins by forcing SelectLevelPanel open, which also replaces the ResultPanel left
    // current by the round before.
    for (PanelType overlay : {PanelType::RatePanel, PanelType::CommingSoonPanel, PanelType::UpdatePannel}) {
        SCOPED_TRACE(PanelTypeName(overlay));
        Open(PanelType::SelectLevelPanel, true);
        ASSERT_EQ(Current(), PanelType::SelectLevelPanel);
        Open(overlay, false, {{"message_type", 0}});
        EXPECT_TRUE(Shown(Probe(overlay)));
        EXPECT_EQ(Current(), PanelType::SelectLevelPanel) << "an overlay must not become current";
        // The next force_close activation hides the panel under the overlay, not the overlay.
        Open(PanelType::ResultPanel, true);
        Frames(10);
        EXPECT_FALSE(Shown(select_));
        EXPECT_TRUE(Shown(Probe(overlay)));
        EXPECT_EQ(Current(), PanelType::ResultPanel);
        // The overlay never became current, so opening another panel does not hide it. It is
        // closed directly here, or it would still be up in the next round.
        Probe(overlay)->ShowPanel(false, {});
        Frames(10);
    }
}

// The force_close parameter outranks the overlay rule: the same notice panel that stays beside the
// current one without it takes the role with it.
TEST_F(PanelManagerTest, ForceCloseMakesEvenAnOverlayCurrentAndHidesThePrevious) {
    Start();
    Open(PanelType::ResultPanel, true);
    Open(PanelType::CommingSoonPanel, true, {{"message_type", 1}});
    Frames(10);
    EXPECT_EQ(Current(), PanelType::CommingSoonPanel);
    EXPECT_FALSE(Shown(result_));
    EXPECT_TRUE(Shown(notice_));
}

TEST_F(PanelManagerTest, TypesWithoutAPanelChangeNothing) {
    Start();
    Open(PanelType::SelectLevelPanel, true);
    // SetUp registers no panel for these types. Even with force_close the current panel must stay,
    // since nothing could take its place.
    for (PanelType t : {PanelType::ContinuesPanel, PanelType::IQPackPanel, PanelType::QuitPanel,
                        PanelType::FeedbackPanel, PanelType::ResultFailedPanel}) {
        Open(t, true);
        EXPECT_EQ(Current(), PanelType::SelectLevelPanel) << PanelTypeName(t);
        EXPECT_TRUE(Shown(select_));
    }
}

TEST_F(PanelManagerTest, ReactivatingTheCurrentPanelShowsItAgain) {
    Start();
    Open(PanelType::ResultPanel, true);
    // Read after the first showing, so the later before + 1 counts only the second run of
    // InitData.
    int before = result_->inits;
    Open(PanelType::ResultPanel, true);
    Frames(10); // the close clip of the first showing must not hide the second
    EXPECT_EQ(result_->inits, before + 1);
    EXPECT_TRUE(Shown(result_));
}

TEST_F(PanelManagerTest, PauseLiesOverTheGamePanelAndResumeReinitialisesIt) {
    Start();
    StaticData::playLevel = 2;
    Open(PanelType::GamePanel, true);
    // The balance of the newly created user data, written to the text when the panel opens.
    EXPECT_EQ(game_->hintCountText->text, "3");
    game_->onPause();
    Frames(10);
    EXPECT_EQ(Current(), PanelType::PausePanel);
    EXPECT_TRUE(Shown(game_)) << "the game panel stays under the pause panel";
    EXPECT_TRUE(Shown(pause_));
    // The panels' animators run on unscaled time, so a Close clip can still finish while game time
    // stands at 0.
    EXPECT_EQ(Time::timeScale, 0.0f);

    // Changed without telling the game panel: the text can turn from 3 to 7 only if resuming runs
    // InitData again.
    StaticData::userData.hintCount = 7;
    pause_->OnResume();
    Frames(10);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Current(), PanelType::GamePanel);
    EXPECT_FALSE(Shown(pause_));
    EXPECT_EQ(game_->hintCountText->text, "7") << "resume runs the game panel's InitData again";
}

TEST_F(PanelManagerTest, FirstLaunchStartsTheCurrentLevelInsteadOfHome) {
    Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 1);
    Start();
    // The default of 1 makes a missing key fail the check, so the flag must really be stored as 0
    // and not merely erased.
    EXPECT_EQ(Preferences::GetInt(PrefKeys::FIRST_LAUNCH, 1), 0);
    EXPECT_FALSE(home_->ActiveSelf());
    EXPECT_EQ(StaticData::playLevel, 1);
    ASSERT_NE(LevelManager::GetInstance()->GetPlayLevel(), nullptr);
    EXPECT_EQ(LevelManager::GetInstance()->GetPlayLevel()->levelID, 1);
    EXPECT_TRUE(Shown(game_));
    EXPECT_EQ(Current(), PanelType::GamePanel);

    // The flag is spent: the next call shows the home screen as usual.
    manager_->ActiveHome(true);
    EXPECT_TRUE(home_->ActiveSelf());
    EXPECT_EQ(manager_->currentPanelActive.Get(), nullptr);
}

// Two cases of the same call: with home already active it leaves the current panel alone, and with
// home hidden it shows home and clears the current panel.
TEST_F(PanelManagerTest, ActiveHomeWhileShownKeepsTheCurrentPanel) {
    Start();
    ASSERT_TRUE(home_->ActiveSelf());
    Open(PanelType::SelectLevelPanel, true);
    manager_->ActiveHome(true);
    EXPECT_EQ(Current(), PanelType::SelectLevelPanel) << "a second ActiveHome(true) changes nothing";

    home_->SetActive(false);
    manager_->ActiveHome(true);
    EXPECT_TRUE(home_->ActiveSelf());
    EXPECT_EQ(manager_->currentPanelActive.Get(), nullptr);
}

TEST_F(PanelManagerTest, BackKeyPausesClosesTheTopPanelAndIgnoresHome) {
    Start();
    PressBack();
    EXPECT_TRUE(home_->ActiveSelf()) << "back does nothing on the home screen";
    EXPECT_EQ(manager_->currentPanelActive.Get(), nullptr);

    // Back is ignored while home is active, so home has to be hidden before the key can reach the
    // game panel.
    home_->SetActive(false);
    StaticData::playLevel = 1;
    LevelManager::GetInstance()->CreateLevel(1);
    Open(PanelType::GamePanel, true);
    PressBack();
    EXPECT_EQ(Current(), PanelType::PausePanel);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Back on the pause panel works like resume: the time scale returns to 1 and the game panel is
    // current again.
    PressBack();
    Frames(10);
    EXPECT_EQ(Current(), PanelType::GamePanel);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Shown(pause_));

    // An overlay is the top panel while it is shown.
    Open(PanelType::ResultPanel, true);
    Open(PanelType::RatePanel, false);
    PressBack();
    Frames(10);
    EXPECT_FALSE(Shown(rate_));
    EXPECT_TRUE(Shown(result_));
}

// The balance goes from 1 to 0 on the first hint of a play, stays at 0 when the hint is reopened
// in that play, and in a new play the empty balance brings up OverHintPanel instead.
TEST_F(PanelManagerTest, HintSpendsOneOnceAPlayAndOffersTheAdvertAtZero) {
    Start();
    home_->SetActive(false);
    StaticData::playLevel = 2;
    LevelManager::GetInstance()->CreateLevel(2);
    Open(PanelType::GamePanel, true);
    // Set after the panel has opened, so the text still holds the old balance until OnShowHint
    // refreshes it to 0.
    StaticData::userData.hintCount = 1;

    game_->OnShowHint();
    EXPECT_EQ(StaticData::userData.hintCount, 0);
    // Loads the stored copy afresh, which a change made only to StaticData in memory would not
    // satisfy.
    EXPECT_EQ(UserData::LoadUserData().hintCount, 0) << "the spent hint is saved";
    EXPECT_TRUE(Shown(hint_));
    EXPECT_EQ(game_->hintCountText->text, "0");

    Open(PanelType::GamePanel, true);
    game_->OnShowHint();
    EXPECT_EQ(StaticData::userData.hintCount, 0) << "reopening in the same play is free";
    EXPECT_TRUE(Shown(hint_));
    EXPECT_FALSE(Shown(overHint_));

    // A new play at zero balance gets the offer over the game panel.
    LevelManager::GetInstance()->DestroyLevel();
    Frames(1);
    LevelManager::GetInstance()->CreateLevel(2);
    Open(PanelType::GamePanel, true);
    Frames(10);
    game_->OnShowHint();
    EXPECT_TRUE(Shown(overHint_));
    EXPECT_TRUE(Shown(game_));
    EXPECT_EQ(StaticData::userData.hintCount, 0);
}

TEST_F(PanelManagerTest, LevelOneHasNoHintButton) {
    auto* btn = GameObject::New("hintBtn", game_->gameObject);
    game_->hintBtn = btn->AddComponent<Button>();
    Start();
    // Level 1 comes twice so that the button must also be hidden again after level 2 has shown it.
    for (int level : {1, 2, 1}) {
        StaticData::playLevel = level;
        Open(PanelType::GamePanel, true);
        EXPECT_EQ(btn->ActiveSelf(), level != 1) << "level " << level;
    }
}

// Unlike the overlay types, OverHintPanel becomes current even without force_close, and the panel
// beneath gets the role back when it closes.
TEST_F(PanelManagerTest, ClosingAPanelOpenedOverAnotherHandsBackTheCurrentRole) {
    Start();
    home_->SetActive(false);
    Open(PanelType::GamePanel, true);
    Open(PanelType::OverHintPanel, false);
    EXPECT_EQ(Current(), PanelType::OverHintPanel);
    overHint_->ShowPanel(false, {});
    EXPECT_EQ(Current(), PanelType::GamePanel);
    // A win now hides the game panel, which is what is on screen.
    Open(PanelType::ResultPanel, true);
    // Checked before any frame runs, so the game panel has to be gone at once and not after a
    // clip.
    EXPECT_FALSE(Shown(game_));
    Frames(10);
    // The result panel itself was opened with force_close: it keeps the role when it hides.
    Open(PanelType::SelectLevelPanel, true);
    EXPECT_EQ(Current(), PanelType::SelectLevelPanel);
}

/// Panels listed as templates: made when first opened, or one a frame once the scene runs, each
/// in its place under the manager (after the home root, in list order, under the toast).
class LazyPanelTest : public PanelTest {
protected:
    // Home and the toast are placed first, in that order, so the tests can see panels being
    // inserted between them rather than appended.
    void SetUp() override {
        PanelTest::SetUp();
        home_->SetParent(managerObj_);
        toast_ = GameObject::New("Toast", managerObj_);
        for (PanelType t : {PanelType::SelectLevelPanel, PanelType::ShopPanel, PanelType::HintPanel})
            WritePanel(t);
        for (PanelType t : {PanelType::SelectLevelPanel, PanelType::ShopPanel, PanelType::HintPanel,
                            PanelType::RatePanel}) // no template written for the rate panel
            manager_->panelTemplates.push_back({t, std::string("panels/") + PanelTypeName(t)});
    }
    // Writes the same parts that AddPanel builds in code. The object starts inactive, so making a
    // panel does not show it, and the type's name serves as file name, object name and panelType
    // value alike.
    void WritePanel(PanelType t) {
        std::string name = PanelTypeName(t);
        WriteAsset("panels/" + name + ".json", R"({"name": ")" + name + R"(", "active": false, "components": [
            {"type": "Animator", "controller": "anim/Panel", "unscaledTime": true},
            {"type": "AnimSP", "keyObj": "."},
            {"type": "PanelBase", "animator": ".", "animSP": ".", "panelType": ")" +
                                                   name + R"("}]})");
    }
    // Names come in sibling order, so comparing the whole list checks each panel's place as well
    // as its presence.
    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        for (auto& c : managerObj_->Children())
            names.push_back(c->name);
        return names;
    }
    GameObject* toast_ = nullptr;
};

TEST_F(LazyPanelTest, APanelIsMadeOnceWhenFirstOpenedAndTheRestOneAFrameInListOrder) {
    // Start() would not do here: it also runs a frame, and that frame would already make the first
    // listed panel.
    managerObj_->SetActive(true); // the scene starts: nothing is made before its first frame
    EXPECT_EQ(Children(), (std::vector<std::string>{"Home", "Toast"}));
    Open(PanelType::HintPanel, true); // the last listed, wanted first
    EXPECT_EQ(Children(), (std::vector<std::string>{"Home", "HintPanel", "Toast"}));
    EXPECT_EQ(Current(), PanelType::HintPanel);
    PanelBase* hint = manager_->currentPanelActive.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Shown(hint));

    // SelectLevelPanel is listed before HintPanel, so it goes in front of it although it is made
    // later.
    Frames(1); // the first one not yet made
    EXPECT_EQ(Children(), (std::vector<std::string>{"Home", "SelectLevelPanel", "HintPanel", "Toast"}));
    // More frames than the two entries left over need, ShopPanel and the RatePanel without a
    // template, so a repeated attempt at the latter would log a second error.
    Frames(5);
    EXPECT_EQ(Children(),
              (std::vector<std::string>{"Home", "SelectLevelPanel", "ShopPanel", "HintPanel", "Toast"}));
    EXPECT_EQ(manager_->panels.size(), 3u);
    ASSERT_EQ(Log::Errors().size(), 1u) << "the missing rate panel is reported, once";
    EXPECT_NE(Log::Errors()[0].find("panels/RatePanel"), std::string::npos) << Log::Errors()[0];

    // Opening ShopPanel takes the role away from HintPanel, so the next line is a true reopening
    // and must give back the same object.
    Open(PanelType::ShopPanel, true);
    Open(PanelType::HintPanel, true);
    EXPECT_EQ(manager_->currentPanelActive.Get(), hint) << "opened again, not made again";
    Open(PanelType::RatePanel, true); // no panel: nothing changes, nothing is tried again
    EXPECT_EQ(Current(), PanelType::HintPanel);
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(Children().size(), 5u);
}
