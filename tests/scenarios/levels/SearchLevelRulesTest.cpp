// The search, catch and gauge rules on the real level templates: what the lens must cover and for
// how long, where found things go, the catch score and the bag's range, and the gauge's maximum.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzles/drag/Level121.h"
#include "puzzles/drag/Level133.h"
#include "puzzles/drag/Level39.h"
#include "puzzles/drag/Level50.h"
#include "puzzles/drag/ObjectPoolingManager.h"
#include "puzzles/drag/Q50DragController.h"

#include <set>
#include <string>

using namespace eng;

class SearchLevelRulesTest : public LevelTemplateTest {
protected:
    bool Revealed(const std::string& rock) const {
        auto* c = Obj(rock)->GetComponent<Collider2D>();
        return !c->isTrigger() && !Obj(rock)->GetComponent<Rigidbody2D>()->isKinematic();
    }
    bool Sounding(AudioType sound) const {
        auto it = GameAudioMgr::GetInstance()->audioObjDic.find(sound);
        if (it == GameAudioMgr::GetInstance()->audioObjDic.end() || !it->second)
            return false;
        auto* s = it->second->GetComponent<AudioSource>();
        return s && s->IsPlaying();
    }
    /// The lens's half size: its box is its circle's.
    float LensHalf() const { return Obj("lens")->GetComponent<Collider2D>()->bounds().size().x * 0.5f; }
};

TEST_F(SearchLevelRulesTest, ALensThatCoversOnlyPartOfAThingStartsNoCount) {
    struct Case {
        int level;
        const char* thing;
    } cases[] = {{50, "PointCheckOverlap3"}, {54, "PointCheckOverlapHammer"}, {79, "PointCheckOverlapKey2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMapBase* level = Load(c.level);
        ASSERT_TRUE(level);
        Vec2 thing = At(c.thing);
        // Over the thing's centre but shifted sideways so its box pokes out of the lens's box.
        Vec2 partly = thing + Vec2{LensHalf(), 0};
        Drag(At("lens"), partly);
        auto* collider = Obj(c.thing)->GetComponent<Collider2D>();
        ASSERT_TRUE(collider->IsTouching(Obj("lens")->GetComponent<Collider2D>()))
            << "the lens must touch it";
        Frames(90);
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_TRUE(collider->enabled());
        EXPECT_TRUE((At(c.thing) - thing).Length() < 1e-3f);
        // Centred on it in one move, the half-second count runs and the thing is found.
        Frame({InputEvent::PointerDown(Screen(partly))});
        Frame({InputEvent::PointerMove(Screen(thing), true)});
        Frame({InputEvent::PointerUp(Screen(thing))});
        float took = Until([&] { return !collider->isTrigger() || !collider->enabled(); }, 2);
        EXPECT_NEAR(took, 0.5f, 3 * kFrame);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(SearchLevelRulesTest, ALensLetGoOffTheSidesUnderTheQuestionOrOnTheBannerComesBackWithinReach) {
    for (int n : {50, 54, 79}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Load(n));
        Rect view = camera->WorldView();
        Vec2 far[] = {
            {0, view.y + view.h - 0.5f}, {view.x + 0.1f, 0}, {view.x + view.w - 0.1f, view.y + 0.2f}};
        for (Vec2 to : far) {
            Drag(At("lens"), to);
            Frame();
            Vec2 at = At("lens");
            EXPECT_TRUE(at.x >= view.x + 0.69f && at.x <= view.x + view.w - 0.69f) << at.x;
            EXPECT_TRUE(at.y >= view.y + 1.59f && at.y <= view.y + view.h - 3.29f) << at.y;
        }
        // And it is still the lens that a drag from there takes.
        Vec2 at = At("lens");
        Drag(at, {0, 0});
        EXPECT_LT((At("lens") - Vec2{0, 0}).Length(), 0.05f);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(SearchLevelRulesTest, TheMonsterRockAloneSoundsAndOnlyALeaveStopsTheCount) {
    LevelMapBase* level = Load(50);
    ASSERT_TRUE(level);
    Vec2 lens = At("lens");
    // Full cover, then a move to partial cover within the half second: the count goes on.
    Drag(lens, At("PointCheckOverlap2"), false);
    MoveHeld(At("PointCheckOverlap2"), At("PointCheckOverlap2") + Vec2{LensHalf(), 0});
    Frame({InputEvent::PointerUp(Screen(At("lens")))});
    EXPECT_GE(Until([&] { return Revealed("PointCheckOverlap2"); }, 1), 0);
    EXPECT_FALSE(Sounding(AudioType::Through)) << "only the rock above the monster whooshes";
    EXPECT_EQ(Obj("PointCheckOverlap2")->GetComponent<SpriteRenderer>()->maskInteraction,
              SpriteMaskInteraction::None);
    Frames(120); // it lands between the two and harms nobody
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_TRUE(Obj("girl")->ActiveSelf());
    EXPECT_TRUE(Obj("monster")->ActiveSelf());
    // Full cover, then away altogether within the half second: the leave stops it.
    Vec2 at = At("lens");
    Drag(at, At("PointCheckOverlap1"), false);
    MoveHeld(At("PointCheckOverlap1"), {-1.75f, -0.5f});
    Frame({InputEvent::PointerUp(Screen({-1.75f, -0.5f}))});
    Frames(60);
    EXPECT_FALSE(Revealed("PointCheckOverlap1"));
    // The monster's rock: it sounds and wins.
    Drag(At("lens"), At("PointCheckOverlap3"));
    EXPECT_GE(Until([&] { return Revealed("PointCheckOverlap3"); }, 1), 0);
    EXPECT_TRUE(Sounding(AudioType::Through));
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 3), 0);
    EXPECT_FALSE(Obj("monster")->ActiveSelf());
    EXPECT_FALSE(Obj("PointCheckOverlap3")->ActiveSelf());
    // Decided: the lens no longer moves.
    Vec2 still = At("lens");
    Drag(still, {0, 0});
    EXPECT_LT((At("lens") - still).Length(), 1e-4f);
}

TEST_F(SearchLevelRulesTest, AFoundThingFliesToTheNextSeatEvenIfTheLensMovesOnAndTwoNeverShareOne) {
    auto* level = static_cast<Level121*>(Load(79));
    ASSERT_TRUE(level);
    // Over the first key only for a moment: it is found all the same.
    Vec2 key1 = At("PointCheckOverlapKey1");
    Drag(At("lens"), key1, false);
    MoveHeld(key1, {-1.5f, -2.5f});
    Frame({InputEvent::PointerUp(Screen({-1.5f, -2.5f}))});
    auto* first = Obj("PointCheckOverlapKey1")->GetComponent<Collider2D>();
    EXPECT_GE(Until([&] { return !first->enabled(); }, 1), 0);
    // The second one straight after, while the first is still in the air.
    Drag({-1.5f, -2.5f}, At("PointCheckOverlapKey2"));
    auto* second = Obj("PointCheckOverlapKey2")->GetComponent<Collider2D>();
    EXPECT_GE(Until([&] { return !second->enabled(); }, 1), 0);
    EXPECT_EQ(level->trueCount, 0) << "both found before the first has landed";
    Frames(120);
    EXPECT_EQ(level->trueCount, 2);
    EXPECT_LT((At("PointCheckOverlapKey1") - At("seats/seat0")).Length(), 1e-3f);
    EXPECT_LT((At("PointCheckOverlapKey2") - At("seats/seat1")).Length(), 1e-3f);
    EXPECT_EQ(Obj("seats/tick0")->transform.localScale, (Vec2{2, 2}));
    EXPECT_EQ(Obj("seats/tick1")->transform.localScale, (Vec2{2, 2}));
    EXPECT_EQ(Obj("seats/tick2")->transform.localScale, (Vec2{0, 0}));
    // A seated key is not found again.
    Drag(At("lens"), At("seats/seat0"));
    Frames(60);
    EXPECT_EQ(level->trueCount, 2);
    Drag(At("lens"), At("PointCheckOverlapKey3"));
    Frames(90);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    Drag(At("lens"), At("PointCheckOverlapKey4"));
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 3), 0);
    EXPECT_FALSE(Obj("lens")->GetComponent<Q50DragController>()->enabled());
}

TEST_F(SearchLevelRulesTest, BombsNeverTakeTheScoreBelowNothingAndTheScoreHasNoSeparator) {
    struct Case {
        int level;
        const char* empty; ///< the score text at 0
        const char* one;   ///< after one coin
        int falseReduce;
    } cases[] = {{39, "$0", "$10", 1}, {76, "🍎×0", "🍎×1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* level = static_cast<Level39*>(Load(c.level));
        ASSERT_TRUE(level);
        // The template's own penalty is one; two shows that a harsher one also stops at nothing.
        EXPECT_EQ(level->falseReduce, 1);
        level->falseReduce = c.falseReduce;
        auto* text = Obj("UI/scoreCanvas/score")->GetComponent<Text>();
        auto* fill = Obj("UI/scoreCanvas/fill")->GetComponent<Image>();
        EXPECT_EQ(text->text, c.empty);
        auto* pool = level->poolObj.Get();
        // The first drag starts both generators; take things from the same pool for the catches.
        Drag(At("moneyBag"), At("moneyBag") + Vec2{0.2f, 0});
        auto catchOne = [&](int type) {
            GameObject* o = pool->GetObject(type);
            level->CheckCollision(o->GetComponent<Collider2D>());
            return o;
        };
        GameObject* bomb = catchOne(1);
        EXPECT_EQ(level->correct, 0);
        EXPECT_EQ(text->text, c.empty);
        EXPECT_FALSE(bomb->ActiveSelf()) << "a caught bomb goes back to the pool";
        catchOne(0);
        EXPECT_EQ(level->correct, 1);
        EXPECT_EQ(text->text, c.one);
        EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f / level->needCorrect);
        catchOne(1); // 1 - falseReduce, but never below 0
        EXPECT_EQ(level->correct, 0);
        EXPECT_EQ(text->text, c.empty);
        for (int i = 0; i < level->needCorrect - 1; ++i)
            catchOne(0);
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        catchOne(0);
        EXPECT_EQ(level->GetGameState(), GameState::Win);
        EXPECT_FALSE(level->draCollider->enabled());
        EXPECT_FALSE(Obj("moneyBag/bag")->ActiveSelf());
        for (auto& child : level->poolObj->poolConainer->Children())
            EXPECT_FALSE(child->ActiveSelf()) << child->name;
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(SearchLevelRulesTest, TheBagStaysWithinHalfTheViewLessOneUnit) {
    auto* level = static_cast<Level39*>(Load(39));
    ASSERT_TRUE(level);
    float halfView = camera->orthographicSize * 1080.0f / 1920.0f;
    EXPECT_NEAR(level->edgePoint, halfView - 1, 1e-3f);
    Vec2 bag = At("moneyBag");
    Drag(bag, {1.5f, bag.y});
    EXPECT_NEAR(At("moneyBag").x, 1.5f, 0.02f);
    // A move that would take it past the edge leaves it at its last place inside.
    Frame({InputEvent::PointerDown(Screen({1.5f, bag.y}))});
    MoveHeld({1.5f, bag.y}, {level->edgePoint - 0.05f, bag.y});
    float inside = At("moneyBag").x;
    EXPECT_NEAR(inside, level->edgePoint - 0.05f, 0.02f);
    MoveHeld({level->edgePoint - 0.05f, bag.y}, {level->edgePoint + 1.5f, bag.y});
    EXPECT_NEAR(At("moneyBag").x, inside, 1e-4f);
    Frame({InputEvent::PointerUp(Screen({level->edgePoint + 1.5f, bag.y}))});
    EXPECT_NEAR(At("moneyBag").y, bag.y, 1e-4f);
    // Things fall at a pace a first-timer can follow: about two seconds from the top to the bag.
    GameObject* coin = level->poolObj->GetObject(0);
    coin->transform.localPosition = {0, 0, 0};
    float top = coin->transform.Position().y;
    float fell = Until([&] { return !coin->ActiveSelf() || coin->transform.Position().y < bag.y; }, 6);
    EXPECT_GT(fell, 1.5f);
    EXPECT_LT(fell, 3.0f) << "from " << top;
}

TEST_F(SearchLevelRulesTest, ExactlyTheMaximumIsNotEnoughAndAnythingAboveWinsClampedAtIt) {
    for (int n : {55, 81}) {
        SCOPED_TRACE(n);
        auto* level = static_cast<Level133*>(Load(n));
        ASSERT_TRUE(level);
        auto* bar = level->pinSprite.Get();
        EXPECT_EQ(bar->transform().localScale, (Vec2{level->minPinValue, 0.52f}));
        EXPECT_EQ(bar->color, (Color{level->minColor.r, level->minColor.g, level->minColor.b, 1}));
        level->SetPinValue(level->minPinValue - 1);
        EXPECT_FLOAT_EQ(level->PinValue(), level->minPinValue);
        level->SetPinValue(level->maxPinValue);
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        EXPECT_NEAR(bar->color.r, level->maxColor.r, 1e-4f);
        EXPECT_NEAR(bar->color.g, level->maxColor.g, 1e-4f);
        EXPECT_NEAR(bar->color.b, level->maxColor.b, 1e-4f);
        // Taps nudge down, not at all or up, one step each.
        level->SetPinValue((level->minPinValue + level->maxPinValue) * 0.5f);
        std::set<int> steps;
        Vec2 tapAt = At("bar") + Vec2{0, -1.2f};
        for (int i = 0; i < 40; ++i) {
            float before = level->PinValue();
            TapAt(tapAt);
            steps.insert(static_cast<int>(std::lround((level->PinValue() - before) / level->valuePerTap)));
            level->SetPinValue((level->minPinValue + level->maxPinValue) * 0.5f);
        }
        EXPECT_EQ(steps, (std::set<int>{-1, 0, 1}));
        // A drag that ends just at the top does not win; past it wins and the bar stays at the top.
        Vec2 from{-2.0f, -4.5f};
        float atTop = 2 * level->maxPinValue - At("bar").x;
        Drag(from, from + Vec2{atTop - 0.3f, 0});
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        Drag(from, from + Vec2{atTop + 0.3f, 0});
        EXPECT_EQ(level->GetGameState(), GameState::Win);
        EXPECT_FLOAT_EQ(level->PinValue(), level->maxPinValue);
        EXPECT_EQ(bar->transform().localScale, (Vec2{level->maxPinValue, 0.52f}));
        EXPECT_FALSE(level->dragCollider->enabled());
        float won = level->PinValue();
        TapAt(tapAt);
        EXPECT_FLOAT_EQ(level->PinValue(), won) << "no taps once won";
        Destroy(root_);
        Frames(2);
    }
}
