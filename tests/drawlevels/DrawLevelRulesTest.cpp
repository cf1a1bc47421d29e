// The rules of the drawing levels, played on their real templates with strokes and drags: a fall
// that wins only once it rests, which line decides, the knife thrown again at once, the obstacles'
// flight, the compass, strokes that count for nothing, and physics that repeats.
#include "tests/drag/LevelTemplateTest.h"

#include "core/LevelMapBase.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzles/play/Level18.h"
#include "puzzles/play/Level88.h"
#include "puzzles/play/LinesDrawer.h"

#include <string>
#include <vector>

using namespace eng;

class DrawLevelRulesTest : public LevelTemplateTest {
protected:
    /// Press on the first point, move through the others (8 moves a segment), release on the last.
    void Stroke(const std::vector<Vec2>& points) {
        Frame({InputEvent::PointerDown(Screen(points[0]))});
        for (size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= 8; ++k)
                Frame(
                    {InputEvent::PointerMove(Screen(Vec2::Lerp(points[i - 1], points[i], k / 8.0f)), true)});
        Frame({InputEvent::PointerUp(Screen(points.back()))});
    }
    GameState State() const { return root_->GetComponent<LevelMapBase>()->GetGameState(); }
    /// Lines the level's drawer has made so far.
    int Lines() const {
        int n = 0;
        for (LinesDrawer* d : root_->GetComponentsInChildren<LinesDrawer>(true))
            for (auto& c : d->gameObject->Children())
                n += c->name == "Line(Clone)" && !c->IsDestroyed();
        return n;
    }
    void Next() {
        Time::timeScale = 1;
        Destroy(root_);
        Frames(2);
    }
};

TEST_F(DrawLevelRulesTest, TheFallWinsOnTheFirstFrameItRestsAfterBouncing) {
    struct Case {
        int level;
        std::vector<Vec2> platform;
    } cases[] = {{18, {{-1.3f, -1.0f}, {1.3f, -1.0f}}}, {75, {{0.2f, -1.2f}, {2.3f, -1.2f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* level = dynamic_cast<Level18*>(Load(c.level));
        ASSERT_NE(level, nullptr);
        Rigidbody2D* body = level->playerRb.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic()) << "the player waits for the first line";
        Stroke(c.platform);
        ASSERT_FALSE(body->isKinematic());
        float prev = 0;
        bool bounced = false;
        int frames = 0;
        while (level->GetGameState() == GameState::Playing && frames < 600) {
            Frame();
            ++frames;
            float vy = body->velocity().y;
            if (level->GetGameState() == GameState::Playing) {
                // Not won yet, so this cannot have been a frame of rest after motion.
                EXPECT_FALSE(vy == 0 && prev != 0) << "frame " << frames;
                bounced = bounced || vy > 0;
                prev = vy;
            } else {
                EXPECT_EQ(vy, 0.0f);
                EXPECT_NE(prev, 0.0f);
            }
        }
        EXPECT_EQ(level->GetGameState(), GameState::Win);
        EXPECT_TRUE(bounced) << "the player bounces on the line before it rests";
        EXPECT_TRUE(body->isKinematic());
        Next();
    }
}

TEST_F(DrawLevelRulesTest, AFallOntoTheDeadlyThingLosesAndTheRestDoesNotWinAfterwards) {
    struct Case {
        int level;
        std::vector<Vec2> beside;
    } cases[] = {{18, {{-2.6f, -1.0f}, {-1.2f, -1.0f}}}, {75, {{-2.5f, -1.2f}, {-0.6f, -1.2f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* level = dynamic_cast<Level18*>(Load(c.level));
        ASSERT_NE(level, nullptr);
        Stroke(c.beside);
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Lose; }, 3), 0);
        EXPECT_TRUE(level->isLose);
        // The player comes to rest below; that is no win any more.
        Frames(50);
        EXPECT_EQ(level->GetGameState(), GameState::Lose);
        Next();
    }
}

TEST_F(DrawLevelRulesTest, TheZebraLosesEvenWithTheLionDownAndOnlyTheNewestLineDecides) {
    ASSERT_TRUE(Load(34));
    Stroke({{-2.1f, -2.4f}, {-1.1f, -2.4f}}); // through the lion
    EXPECT_FALSE(Obj("lion")->ActiveSelf());
    Stroke({{1.1f, -2.4f}, {2.1f, -2.4f}}); // through the zebra
    EXPECT_FALSE(Obj("zebra")->ActiveSelf());
    EXPECT_EQ(State(), GameState::Lose);
    Frames(50);
    EXPECT_EQ(State(), GameState::Lose);
    Next();

    // The lion is down, but the line that leaves the area first is not the last one kept.
    ASSERT_TRUE(Load(34));
    Stroke({{-2.1f, -2.4f}, {-1.1f, -2.4f}});
    Stroke({{-0.4f, 2.6f}, {0.4f, 2.6f}});
    EXPECT_FALSE(Obj("lion")->ActiveSelf());
    Frames(20);
    EXPECT_EQ(State(), GameState::Playing) << "the first line has left the area, the newest has not";
    EXPECT_GE(Until([&] { return State() == GameState::Win; }, 3), 0);
    EXPECT_TRUE(Obj("zebra")->ActiveSelf());
}

TEST_F(DrawLevelRulesTest, AKnifeThatMeetsALineIsThrownAgainAtOnceUntilTheWitchIsHit) {
    auto* level = dynamic_cast<Level88*>(Load(21));
    ASSERT_NE(level, nullptr);
    GameObject* knife = Obj("knife");
    Vec2 first = level->knifeFirstPos.xy();
    ASSERT_GE(Until([&] { return knife->ActiveSelf() && At("knife").x > first.x + 0.5f; }, 4), 0);
    // A wall in the knife's way, drawn ahead of it.
    float x = At("knife").x + 0.8f;
    Stroke({{x, -1.3f}, {x, -2.5f}});
    ASSERT_GE(Until([&] { return !knife->ActiveSelf(); }, 2), 0);
    EXPECT_EQ(At("knife"), first);
    EXPECT_EQ(level->womanAnim->AnimationState().GetCurrent(0)->animationName, level->womanAnimAttackName);
    float again = Until([&] { return knife->ActiveSelf(); }, 1);
    EXPECT_NEAR(again, Level88::kThrowDelay, 2 * kFrame);
    EXPECT_TRUE(Tweener::IsTweening(knife));
    EXPECT_EQ(State(), GameState::Playing);

    // The witch hit: the knife in flight lands, and none is thrown after it.
    Stroke({{-2.5f, 0.6f}, {-1.3f, 0.6f}});
    ASSERT_GE(Until([&] { return level->womanDead; }, 2), 0);
    level->ThrowKnife();
    Frames(30);
    EXPECT_FALSE(Obj("witch")->ActiveSelf());
    EXPECT_NE(level->womanAnim->AnimationState().GetCurrent(0)->animationName, level->womanAnimAttackName);
}

TEST_F(DrawLevelRulesTest, ObstaclesFlyStraightAtThePlayerInSixSeconds) {
    for (int n : {23, 85}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Load(n));
        Vec2 from = At("obstacle1");
        Vec2 to = At("Player/target");
        Frames(178); // three seconds after the obstacles started, two frames after loading
        Vec2 half = Vec2::Lerp(from, to, 0.5f);
        EXPECT_NEAR(At("obstacle1").x, half.x, 0.03f);
        EXPECT_NEAR(At("obstacle1").y, half.y, 0.03f);
        EXPECT_GE(Until([&] { return State() == GameState::Lose; }, 3.5f), 0) << "nothing stopped them";
        Next();
    }
}

TEST_F(DrawLevelRulesTest, StrokesWhilePausedOrAfterTheEndDrawNothing) {
    struct Case {
        int level;
        std::vector<Vec2> stroke;
        bool won; ///< ended by a win, else by a loss
    } cases[] = {{18, {{-2.4f, 0.2f}, {-1.4f, 0.2f}}, true},  {21, {{-0.6f, 2.0f}, {0.6f, 2.0f}}, false},
                 {23, {{-2.0f, 0.5f}, {-1.0f, 0.5f}}, true},  {34, {{-0.6f, 2.0f}, {0.6f, 2.0f}}, true},
                 {38, {{-1.0f, 0.0f}, {0.5f, -0.5f}}, false}, {85, {{-2.0f, 0.5f}, {-1.0f, 0.5f}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMapBase* level = Load(c.level);
        ASSERT_NE(level, nullptr);
        Time::timeScale = 0;
        Stroke(c.stroke);
        EXPECT_EQ(Lines(), 0) << "paused";
        Time::timeScale = 1;
        Stroke(c.stroke);
        EXPECT_EQ(Lines(), 1) << "playing";
        if (c.won)
            level->LevelComplete(false, AudioType::Win);
        else
            level->LevelLose();
        Stroke(c.stroke);
        EXPECT_EQ(Lines(), 1) << "after the end";
        Next();
    }
}

TEST_F(DrawLevelRulesTest, APressOnAPanelOrUnderAnAdvertStartsNoLine) {
    ASSERT_TRUE(Load(34));
    // A button-sized picture over the sky, as the game panel's buttons lie over the level.
    auto* canvas = GameObject::New("Panel")->AddComponent<Canvas>();
    auto* button = GameObject::New("hintBtn", canvas->gameObject);
    auto* rt = button->AddComponent<RectTransform>();
    rt->sizeDelta = {300, 300};
    button->AddComponent<Image>();
    Frame();
    ASSERT_EQ(EventSystem::Get().Pick(Screen({0, 0})), button);
    Stroke({{0, 0}, {0.6f, 0.1f}});
    EXPECT_EQ(Lines(), 0) << "a tap with a wobble on a button";
    // Begun beside it, a stroke may pass over it.
    Stroke({{-2.0f, 0}, {0.6f, 0}});
    EXPECT_EQ(Lines(), 1);
    Destroy(canvas->gameObject);
    EventSystem::Get().enabledInput = false;
    Stroke({{-2.0f, 1}, {-1.0f, 1}});
    EXPECT_EQ(Lines(), 1) << "an advert covers the game";
    EventSystem::Get().enabledInput = true;
}

TEST_F(DrawLevelRulesTest, ThePhysicsOfALevelRepeatsExactly) {
    std::vector<Vec2> runs[2];
    for (auto& run : runs) {
        // The same frames from the level's start: fixed steps fall on the same frames both times.
        Engine::Get().ResetFixedClock();
        ASSERT_TRUE(Load(38));
        Frames(30);
        Stroke({{-2.35f, 1.0f}, {1.05f, -1.55f}});
        for (int i = 0; i < 12; ++i) {
            Frames(20);
            run.push_back(At("player"));
        }
        Next();
    }
    for (size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_EQ(runs[0][i], runs[1][i]) << i;
}

TEST_F(DrawLevelRulesTest, ThePencilAloneDrawsACrookedCircleAndComesBackTheOtherPartAloneDoesNothing) {
    LevelMapBase* level = Load(43);
    ASSERT_NE(level, nullptr);
    Vec2 paper = At("paper");
    Drag(At("compassLeg"), paper);
    Frames(10);
    EXPECT_FALSE(Obj("badCircle")->ActiveSelf());
    EXPECT_FALSE(Obj("compass")->ActiveSelf());
    EXPECT_TRUE(Obj("compassLeg")->ActiveSelf());
    Drag(At("compassLeg"), {1.6f, -3.7f});

    Drag(At("pencil"), paper + Vec2{-0.6f, 0});
    EXPECT_TRUE(Obj("badCircle")->ActiveSelf());
    EXPECT_FALSE(Obj("pencil")->ActiveSelf());
    EXPECT_GE(Until([&] { return Obj("pencil")->ActiveSelf(); }, 2), 0.5f);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);

    // Picked up from the paper and put down on it again: another crooked try.
    Drag(At("pencil"), paper + Vec2{0.4f, 0.3f});
    EXPECT_FALSE(Obj("pencil")->ActiveSelf());
    EXPECT_GE(Until([&] { return Obj("pencil")->ActiveSelf(); }, 2), 0);

    // Joined on the paper: the compass stands there, and a move on the paper draws the circle.
    Drag(At("pencil"), At("compassLeg"));
    ASSERT_TRUE(Obj("compass")->ActiveSelf());
    Drag(At("compass"), paper);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_TRUE(Obj("perfectCircle")->ActiveSelf());
    EXPECT_FALSE(Obj("badCircle")->ActiveSelf());
}
