// The rules of the tap-count and timing levels, played on their real templates with taps: the
// clock's own time, the one tap that drops the claw, one seat per chick.
#include "tests/drag/LevelTemplateTest.h"

#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/WinFace.h"
#include "puzzles/play/Level20.h"
#include "puzzles/play/Level6.h"
#include "puzzles/play/Q6MoveController.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace eng;

class TapLevelRulesTest : public LevelTemplateTest {
protected:
    void Tap(Vec2 world) { TapAt(world); }
    void Tap(const std::string& path) { TapAt(At(path)); }
};

TEST_F(TapLevelRulesTest, TheClockTurnsOnceInItsSetTimeAndNoTapCountsAfterIt) {
    auto* level = dynamic_cast<Level20*>(Load(20));
    ASSERT_NE(level, nullptr);
    ASSERT_FLOAT_EQ(level->clockSetTime, 5);
    Frames(60);
    // A frame holds more than three clock steps: the hand keeps game time, not one step a frame.
    float turned = -Obj("clock/hand")->transform.localRotation;
    EXPECT_NEAR(turned, 72 + 2 * kFrame * 72, 2.5f);
    EXPECT_NEAR(level->slider->fillAmount, turned / 360, 1e-4f);
    float rest = Until([&] { return level->GetGameState() != GameState::Playing; }, 6);
    ASSERT_GE(rest, 0);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_NEAR(1 + 2 * kFrame + rest, 5, 3 * kFrame);
    EXPECT_FLOAT_EQ(Obj("clock/hand")->transform.localRotation, -360);
    Tap(Vec2{0, -2});
    Frames(70);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
}

TEST_F(TapLevelRulesTest, TheCatSleepsWithItsEyesShutWakesUpHappyAfterTheClockAndCrossWhenWoken) {
    for (bool woken : {false, true}) {
        SCOPED_TRACE(woken ? "woken" : "slept");
        auto* level = dynamic_cast<Level20*>(Load(20));
        ASSERT_NE(level, nullptr);
        auto* head = Obj("cat/head")->GetComponent<SpriteRenderer>();
        auto* faces = Obj("cat")->GetComponent<WinFace>();
        ASSERT_NE(faces, nullptr);
        auto asleep = head->sprite;
        EXPECT_NE(asleep, faces->sprite);
        EXPECT_NE(asleep, faces->loseSprite);
        if (woken)
            Tap(Vec2{0, -2.3f});
        EXPECT_GE(Until([&] { return level->GetGameState() != GameState::Playing; }, 6), 0);
        EXPECT_EQ(head->sprite, woken ? faces->loseSprite : faces->sprite);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(TapLevelRulesTest, OnlyTheFirstTapDropsTheClawWhichStartsOverTheBoneAndSwingsToTheFish) {
    struct Case {
        int waitFrames; ///< after the level starts
        GameState verdict;
    } cases[] = {{0, GameState::Lose}, {180, GameState::Win}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waitFrames);
        auto* level = dynamic_cast<Level6*>(Load(6));
        ASSERT_NE(level, nullptr);
        Q6MoveController* arm = level->moveController.Get();
        // Nothing met yet (the level's own tap area does not count): no verdict.
        arm->Check();
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        EXPECT_FALSE(Obj("xObj")->ActiveSelf());
        Frames(c.waitFrames);
        float startY = arm->transform().Position().y;
        Tap(Vec2{0, 0});
        // A second tap while the claw opens and drops must not stop the drop.
        Frames(12);
        Tap(Vec2{0, 0});
        float decided = Until([&] { return level->GetGameState() != GameState::Playing; }, 2);
        ASSERT_GE(decided, 0);
        EXPECT_EQ(level->GetGameState(), c.verdict);
        EXPECT_LT(arm->transform().Position().y, startY - 3);
        bool won = c.verdict == GameState::Win;
        EXPECT_EQ(Obj("arm/grab")->ActiveSelf(), won);
        EXPECT_EQ(Obj("Correct")->ActiveSelf(), !won);
        EXPECT_EQ(Obj("xObj")->ActiveSelf(), !won);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(TapLevelRulesTest, EachChickFillsOneSeatAndTheNinthWins) {
    LevelMapBase* level = Load(40);
    ASSERT_NE(level, nullptr);
    // Two taps on the same chick as it shrinks away seat it once.
    Tap("chick0");
    Tap("chick0");
    Frames(20);
    EXPECT_TRUE(Obj("seat0")->ActiveSelf());
    EXPECT_FALSE(Obj("seat1")->ActiveSelf());
    EXPECT_FALSE(Obj("chick0")->ActiveSelf());
    for (int i = 1; i < 8; ++i)
        Tap("chick" + std::to_string(i));
    Frames(20);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_FALSE(Obj("seat8")->ActiveSelf());
    Tap("chick8");
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_TRUE(Obj("seat8")->ActiveSelf());
}
