/*
 * Checks how levels are created, won, lost and replaced, using small templates written into the
 * test's asset folder. Play clears the current level and builds another, which appears as
 * PlayLevel under the LevelManager object; LevelComplete and LevelLose then start timers that
 * later remove or restart it. Frames advances that time, 60 frames to the second by default, so
 * timing expectations are counted in frames. Level manager, timers and player record are shared
 * static state, which the fixture sets up afresh for each test.
 */
#include "../core/CoreTestUtil.h"

#include "core/Constant.h"
#include "core/LevelManager.h"
#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/Preferences.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <filesystem>

using namespace eng;

class LevelFrameworkTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TimerHelper::ResetForTests();
        LevelManager::ResetForTests();
        data_ = assets_ / "data";
        std::filesystem::create_directories(data_);
        Application::SetPersistentDataPath(data_.string());
        Application::SetHeadless(true);
        StaticData::userData = UserData::CreateNewUserData();
        // Sounds come from the game's own assets so the win clip has its real length.
        for (auto& f : std::filesystem::directory_iterator(MINDLOOM_ASSETS_DIR "/sounds"))
            std::filesystem::create_directories(assets_ / "sounds"),
                std::filesystem::copy_file(f.path(), assets_ / "sounds" / f.path().filename());
        for (int n : {1, 2, 12, 84, 85})
            WriteLevel(n);
        // Levels are hung under the object of this name, and PlayLevelChildren looks it up by
        // name, so it must exist before Play.
        GameObject::New("LevelManager");
        GameObject::New("Audio")->AddComponent<GameAudioMgr>();
        Frames(1);
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        LevelManager::ResetForTests();
        CoreTest::TearDown();
    }
    // The default id of -1 means the level's own number; passing another makes the file name and
    // its levelID disagree.
    void WriteLevel(int n, int id = -1) {
        WriteAsset("puzzlora/Level " + std::to_string(n) + ".json",
                   R"({"name": "L", "components": [{"type": "LevelMapBase", "levelID": )" +
                       std::to_string(id < 0 ? n : id) +
                       R"(, "endMessage": "END"}], "children": [{"name": "Piece"}]})");
    }
    // Returns null when the template can't be loaded. The old level is destroyed first, so its
    // pending timers don't act on the new one.
    LevelMapBase* Play(int n) {
        StaticData::playLevel = n;
        LevelManager::GetInstance()->DestroyLevel();
        LevelManager::GetInstance()->CreateLevel(n);
        return LevelManager::GetInstance()->GetPlayLevel();
    }
    // A destroyed level may stay among the children until a frame has run, so it is left out of
    // the count.
    int PlayLevelChildren() {
        int n = 0;
        for (auto& c : GameObject::Find("LevelManager")->Children())
            n += !c->IsDestroyed() && c->name == "PlayLevel";
        return n;
    }
    std::filesystem::path data_;
};

TEST_F(LevelFrameworkTest, CreateLevelBuildsOnePlayLevelAndDestroyClearsIt) {
    LevelMapBase* a = Play(12);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->levelID, 12);
    EXPECT_EQ(a->gameObject->name, "PlayLevel");
    EXPECT_EQ(a->GetGameState(), GameState::Playing);
    EXPECT_EQ(a->timerID, -1);
    EXPECT_FALSE(a->UsedHint());
    Frames(1);
    LevelMapBase* b = Play(12);
    EXPECT_NE(a, b);
    EXPECT_EQ(PlayLevelChildren(), 1);
    Frames(1);
    EXPECT_EQ(GameObject::Find("LevelManager")->ChildCount(), 1);
    EXPECT_EQ(LevelManager::GetInstance()->levelsMap.count(12), 1u);

    LevelManager::GetInstance()->DestroyLevel();
    EXPECT_EQ(LevelManager::GetInstance()->GetLevelPlayState(), GameState::NonePlay);
    EXPECT_EQ(LevelManager::GetInstance()->GetPlayLevel(), nullptr);
}

TEST_F(LevelFrameworkTest, MissingTemplateIsLoggedAndCreatesNothing) {
    Log::ClearErrors();
    EXPECT_EQ(Play(99), nullptr);
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_EQ(Log::Errors().back(), "Can't load puzzlora/Level99");
    EXPECT_EQ(GameObject::Find("LevelManager")->ChildCount(), 0);
}

TEST_F(LevelFrameworkTest, ATemplateWithAnotherIdIsCachedUnderItsOwnId) {
    WriteLevel(7, 70);
    Play(7);
    // The key is the levelID from the template: file 7 carries id 70, so it is found under 70 and
    // not 7.
    EXPECT_EQ(LevelManager::GetInstance()->levelsMap.count(70), 1u);
    EXPECT_EQ(LevelManager::GetInstance()->levelsMap.count(7), 0u);
}

TEST_F(LevelFrameworkTest, WinningTheFrontierLevelAdvancesAndSavesOnlyThen) {
    struct Case {
        int current, level, expect;
    };
    // Winning at the current level moves on by one, even from 85 to 86, past the last level; a
    // replay (current 13, level 12) and a level ahead of progress (current 1, level 2) leave it
    // alone.
    const Case cases[] = {{12, 12, 13}, {13, 12, 13}, {85, 85, 86}, {86, 85, 86}, {1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticData::userData.currentLevel = c.current;
        LevelMapBase* l = Play(c.level);
        ASSERT_TRUE(l);
        l->LevelComplete(false, AudioType::Win);
        EXPECT_EQ(l->GetGameState(), GameState::Win);
        EXPECT_EQ(StaticData::userData.currentLevel, c.expect);
        if (c.expect != c.current) {
            EXPECT_EQ(UserData::LoadUserData().currentLevel, c.expect); // saved at once
        }
        Frames(200);
    }
}

TEST_F(LevelFrameworkTest, AWonLevelStaysForTheWinSoundThenGoes) {
    auto clip = GameAudioMgr::GetInstance()->GetAudioByType(AudioType::Win);
    ASSERT_TRUE(clip);
    float len = clip->Length();
    LevelMapBase* l = Play(12);
    Ref<GameObject> obj(l->gameObject);
    l->LevelComplete(false, AudioType::Win);
    EXPECT_NE(l->timerID, -1);
    // Brackets the clip's end by three frames each side: a 2 s clip gives 117 frames with the
    // level present, then 123 with it gone.
    Frames(static_cast<int>(len * 60) - 3);
    EXPECT_TRUE(obj);
    Frames(6);
    EXPECT_FALSE(obj);

    // Skip: at once.
    l = Play(12);
    obj = l->gameObject;
    l->LevelComplete(true, AudioType::Win);
    EXPECT_FALSE(obj);
}

TEST_F(LevelFrameworkTest, ADestroyedLevelNeverFinishesItsWinOrLoseFlow) {
    LevelMapBase* l = Play(12);
    l->LevelComplete(false, AudioType::Win);
    Frames(10);
    // Counted while the win timer is pending, so one fewer later means that destroying the level
    // removed its timer.
    size_t timers = TimerHelper::Count();
    LevelManager::GetInstance()->DestroyLevel();
    Frames(1);
    EXPECT_EQ(TimerHelper::Count(), timers - 1);

    l = Play(2);
    l->LevelLose();
    LevelManager::GetInstance()->DestroyLevel();
    // Two seconds, twice the restart delay, so a surviving restart would have shown.
    Frames(120);
    EXPECT_EQ(LevelManager::GetInstance()->GetPlayLevel(), nullptr); // not restarted
}

TEST_F(LevelFrameworkTest, ALostLevelRestartsAfterOneSecondOfGameTime) {
    LevelMapBase* l = Play(2);
    Ref<GameObject> first(l->gameObject);
    l->LevelLose();
    EXPECT_EQ(l->GetGameState(), GameState::Lose);
    Frames(30);
    Time::timeScale = 0; // paused: the second stands still
    Frames(300);
    EXPECT_TRUE(first);
    Time::timeScale = 1;
    // 30 frames before the pause plus 29 now make 59/60 s, just short of the restart; the 300
    // paused frames add nothing. Three more pass it.
    Frames(29);
    EXPECT_TRUE(first);
    Frames(3);
    EXPECT_FALSE(first);
    LevelMapBase* again = LevelManager::GetInstance()->GetPlayLevel();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->levelID, 2);
    EXPECT_EQ(again->GetGameState(), GameState::Playing);
    Frames(1);
    EXPECT_EQ(PlayLevelChildren(), 1);
}

TEST_F(LevelFrameworkTest, RandomLevelNeverPicksTheLastLevel) {
    for (int n = 1; n <= 85; ++n)
        WriteLevel(n);
    // A fixed seed makes the draws repeatable. With even odds, 400 draws miss a given one of 84
    // levels about 0.8% of the time, so another seed or a lower count could fail the last check.
    Random::Seed(5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 400; ++i) {
        LevelManager::GetInstance()->DestroyLevel();
        LevelManager::GetInstance()->RandomLevel();
        LevelMapBase* l = LevelManager::GetInstance()->GetPlayLevel();
        ASSERT_TRUE(l);
        EXPECT_GE(l->levelID, 1);
        EXPECT_LE(l->levelID, 84);
        sawLow = sawLow || l->levelID == 1;
        sawHigh = sawHigh || l->levelID == 84;
        Frames(1, 0.001f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST_F(LevelFrameworkTest, LoadAllLevelWithNoCacheFinishesOnItsFirstTick) {
    int progress = 0, text = 0, finish = 0;
    LevelManager::GetInstance()->LoadAllLevel([&](float) { ++progress; }, [&] { ++text; }, [&] { ++finish; });
    // Thirty frames leave room for a second call; finish stays at 1 and no timer is left behind.
    Frames(30);
    EXPECT_EQ(finish, 1);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(text, 0);
    EXPECT_EQ(TimerHelper::Count(), 0u);
}
