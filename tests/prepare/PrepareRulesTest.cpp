// The prepare-and-play rules on the real templates, where a scenario cannot look: what a tap does
// before the first drag, the frame that only starts the rubbing, names in the lose area.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/anim/DestructibleSprite.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "puzzles/play/Level61.h"
#include "puzzles/play/Level62.h"
#include "puzzles/play/Level63.h"
#include "puzzles/play/Level67.h"
#include "puzzles/play/Level80.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q61LoseController.h"

#include <string>
#include <vector>

using namespace eng;

class PrepareRulesTest : public LevelTemplateTest {
protected:
    void Press(Vec2 w) { Frame({InputEvent::PointerDown(Screen(w))}); }
    void Hold(Vec2 w) { Frame({InputEvent::PointerMove(Screen(w), true)}); }
    void Release(Vec2 w) { Frame({InputEvent::PointerUp(Screen(w))}); }
    void Drag(Vec2 from, Vec2 to, int steps = 12) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Hold(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
    Rigidbody2D* Body(const std::string& path) { return Obj(path)->GetComponent<Rigidbody2D>(); }
};

TEST_F(PrepareRulesTest, ATapOnThePadLeavesThePadLevelWaitingAndTheFirstDragStartsIt) {
    auto* level = dynamic_cast<Level61*>(Load(61));
    ASSERT_NE(level, nullptr);
    Vec2 dogAt = At("24_Dog_normal");
    TapAt(At("pad"));
    Frames(60);
    EXPECT_FALSE(level->draged);
    EXPECT_EQ(level->timerID, -1);
    EXPECT_TRUE(Obj("UI/prepareTitle")->ActiveSelf());
    EXPECT_FALSE(Obj("UI/progress")->ActiveSelf());
    EXPECT_TRUE(Body("24_Dog_normal")->isKinematic());
    EXPECT_EQ(At("24_Dog_normal").y, dogAt.y) << "the dog hangs still until the first drag";

    Vec2 pad = At("pad");
    Drag(pad, pad + Vec2{1, 0});
    EXPECT_TRUE(level->draged);
    EXPECT_NE(level->timerID, -1);
    EXPECT_FALSE(Body("24_Dog_normal")->isKinematic());
    EXPECT_FALSE(Obj("UI/prepareTitle")->ActiveSelf());
    EXPECT_TRUE(Obj("UI/progress")->ActiveSelf());
    EXPECT_FALSE(Obj("tut")->ActiveSelf());
    // The drag starts past the threshold, so the pad follows all but the first step.
    EXPECT_GT(At("pad").x, pad.x + 0.8f);
    EXPECT_LT(At("pad").x, pad.x + 1.01f);
    // The play time is game time: ten seconds of frames, not a hundred timer ticks a second.
    Frames(60);
    EXPECT_NEAR(level->leftTime, 10 - 1 - 14 * kFrame, 0.05f);
    EXPECT_NEAR(level->progressImg->fillAmount, level->leftTime / 10, 1e-4f);
}

TEST_F(PrepareRulesTest, APadDragPastTheEdgeLeavesThePadShortOfIt) {
    auto* level = dynamic_cast<Level61*>(Load(61));
    ASSERT_NE(level, nullptr);
    ASSERT_GT(level->edgePoint, 1);
    Vec2 pad = At("pad");
    // One long step straight past the edge: the pad stays where the last allowed step put it.
    Press(pad);
    Hold(pad + Vec2{0.5f, 0});
    Hold(pad + Vec2{level->edgePoint + 2, 0});
    Release(pad + Vec2{level->edgePoint + 2, 0});
    EXPECT_LE(At("pad").x, level->edgePoint);
    EXPECT_LT(At("pad").x, pad.x + 1);
    // The walls stand at the two sides of the view.
    float halfWidth = camera->orthographicSize * 1080.0f / 1920.0f;
    EXPECT_NEAR(level->leftCollider->transform().Position().x, -halfWidth, 0.01f);
    EXPECT_NEAR(level->rightCollider->transform().Position().x, halfWidth, 0.01f);
    EXPECT_NEAR(level->edgePoint, halfWidth - 1, 0.01f);
}

TEST_F(PrepareRulesTest, TheFirstHeldFrameOnlyStartsTheRubbingAndEachLaterOneStamps) {
    auto* level = dynamic_cast<Level80*>(Load(80));
    ASSERT_NE(level, nullptr);
    DestructibleSprite* paint = level->destructible.Get();
    ASSERT_NE(paint, nullptr);
    Vec2 at = At("paint");
    Press(at);
    EXPECT_EQ(level->state, Lv80State::PLAYING);
    EXPECT_FLOAT_EQ(paint->RemainingAlphaFraction(), 1);
    Hold(at);
    float once = paint->RemainingAlphaFraction();
    EXPECT_LT(once, 1);
    // A 1 x 1 circle out of the 4.4 x 4.4 paint.
    EXPECT_NEAR(1 - once, 0.785f / (4.4f * 4.4f), 0.01f);
    Hold(at + Vec2{1, 0});
    EXPECT_LT(paint->RemainingAlphaFraction(), once);
    Release(at);
    float left = paint->RemainingAlphaFraction();
    Frames(5);
    EXPECT_EQ(paint->RemainingAlphaFraction(), left) << "nothing is rubbed without a finger";
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
}

struct DogLevelCase {
    int level;
    std::vector<std::string> dogs;
};

class DogLevelRulesTest : public PrepareRulesTest, public ::testing::WithParamInterface<DogLevelCase> {};

TEST_P(DogLevelRulesTest, DogsSleepUntilTheFirstTouchAndOnlyADogInTheLoseAreaLoses) {
    const DogLevelCase& c = GetParam();
    LevelMapBase* level = Load(c.level);
    ASSERT_NE(level, nullptr);
    Frames(60);
    for (const std::string& dog : c.dogs) {
        SCOPED_TRACE(dog);
        EXPECT_TRUE(Body(dog)->IsSleeping());
    }
    Vec2 dogAt = At(c.dogs[0]);
    EXPECT_TRUE(Obj("UI/prepareTitle")->ActiveSelf());
    // A touch anywhere on the level starts the run.
    Press({0, -2.5f});
    Release({0, -2.5f});
    EXPECT_FALSE(Obj("UI/prepareTitle")->ActiveSelf());
    EXPECT_TRUE(Obj("UI/progress")->ActiveSelf());
    Frames(10);
    EXPECT_LT(At(c.dogs[0]).y, dogAt.y) << "awake dogs fall";
    // Something that is not a dog in the lose area changes nothing.
    auto* stone = GameObject::New("stone");
    stone->SetParent(root_);
    stone->transform.SetPosition(Vec3(At("danger"), 0));
    stone->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    Frames(3);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // A dog there loses, and the drawer is switched off.
    Body(c.dogs.back())->SetBodyType(RigidbodyType2D::Kinematic);
    Obj(c.dogs.back())->transform.SetPosition(Vec3(At("danger"), 0));
    Frames(3);
    EXPECT_EQ(level->GetGameState(), GameState::Lose);
    EXPECT_FALSE(Obj("drawer")->GetComponent<LinesDrawer>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DogLevelRulesTest,
    ::testing::Values(DogLevelCase{62, {"24_Dog_normal", "24_Dog_normal (1)"}},
                      DogLevelCase{63, {"24_Dog_normal", "24_Dog_normal (1)", "24_Dog_normal (2)"}},
                      DogLevelCase{67, {"24_Dog_normal", "24_Dog_normal (1)"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(PrepareRulesTest, ThreeDogsNeedThreeSafePlacesAndTenSecondsOfGameTime) {
    // A line under all three wins after ten seconds, counted in game time.
    LevelMapBase* level = Load(63);
    ASSERT_NE(level, nullptr);
    Drag({-2.6f, 0.6f}, {2.6f, 0.6f}, 30);
    float won = Until([&] { return level->GetGameState() != GameState::Playing; }, 12);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_NEAR(won + 32 * kFrame, 10, 0.1f);
    for (const char* dog : {"24_Dog_normal", "24_Dog_normal (1)", "24_Dog_normal (2)"}) {
        SCOPED_TRACE(dog);
        EXPECT_GT(At(dog).y, 0.6f);
        EXPECT_TRUE(Body(dog)->IsSleeping());
    }
    // They stay on the line after the win, and nothing more is drawn.
    Frames(30);
    for (const char* dog : {"24_Dog_normal", "24_Dog_normal (1)", "24_Dog_normal (2)"})
        EXPECT_GT(At(dog).y, 0.6f) << dog;
    size_t lines = Obj("drawer")->Children().size();
    Drag({-2, -1}, {2, -1});
    EXPECT_EQ(Obj("drawer")->Children().size(), lines);
}
