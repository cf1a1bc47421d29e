// The rules of the matching and sorting levels, played on their real templates with pointer
// gestures: the judgement of the whole distribution, what flies back and how, what locks when, the
// bins' counters and the slots that refuse the other answer.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/TextMesh.h"
#include "puzzles/drag/Level100.h"
#include "puzzles/drag/Level27.h"
#include "puzzles/drag/Level94.h"
#include "puzzles/drag/Level98.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace eng;

class MatchRulesTest : public LevelTemplateTest {
protected:
    /// Press on `from`, move through `via` in 10 frames a leg (a point twice: a pause there), release
    /// at the last point (world).
    void Drag(Vec2 from, std::vector<Vec2> via) { DragVia(from, via); }
    void Drag(const std::string& piece, const std::string& target) { Drag(At(piece), {At(target)}); }
    bool Near(Vec2 a, Vec2 b, float tol = 0.02f) const { return Vec2::Distance(a, b) <= tol; }
    Collider2D* Col(const std::string& path) const { return Obj(path)->GetComponent<Collider2D>(); }
    bool Draggable(const std::string& path) const {
        return Obj(path)->GetComponent<Q9DragController>()->enabled();
    }
};

TEST_F(MatchRulesTest, AWrongPieceFliesBackAfterItsMarkAndOnlyTheFirstKindRestoresItsSize) {
    struct Case {
        int level;
        std::vector<std::pair<const char*, const char*>> drops; ///< the last one completes the set
        const char* wrong;
        bool restoresScale;
    } cases[] = {
        {27, {{"bee", "nest"}, {"bird", "hive"}, {"fish", "bowl"}, {"dog", "kennel"}}, "bee", true},
        {45, {{"hat", "scarfSpot"}, {"scarf", "hatSpot"}, {"carrot", "noseSpot"}}, "hat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMapBase* level = Load(c.level);
        ASSERT_TRUE(level);
        Vec2 home = At(c.wrong);
        for (size_t i = 0; i + 1 < c.drops.size(); ++i)
            Drag(c.drops[i].first, c.drops[i].second);
        Frames(30);
        // Nothing is judged before the last piece lies on a target.
        EXPECT_FALSE(Obj(std::string(c.wrong) + "/xObj")->ActiveSelf());
        Obj(c.wrong)->transform.localScale = {0.8f, 0.8f};
        Drag(c.drops.back().first, c.drops.back().second);
        std::string x = std::string(c.wrong) + "/xObj";
        ASSERT_GE(Until([&] { return Obj(x)->ActiveSelf(); }, 1), 0);
        Vec2 placed = At(c.wrong);
        // It waits on the target while its mark plays, then flies home in 0.1 s per unit.
        float mark = Until([&] { return !Obj(x)->ActiveSelf(); }, 2);
        EXPECT_GT(mark, 0.5f);
        EXPECT_TRUE(Near(At(c.wrong), placed));
        float flight = Until([&] { return Near(At(c.wrong), home, 0.005f); }, 2);
        EXPECT_NEAR(flight, Vec2::Distance(placed, home) * 0.1f, 3 * kFrame);
        Frames(2);
        EXPECT_FLOAT_EQ(Obj(c.wrong)->transform.localScale.x, c.restoresScale ? 1.0f : 0.8f);
        EXPECT_TRUE(Draggable(c.wrong));
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(MatchRulesTest, RightPiecesLockOnlyWhenTheirMarkEndsAndTheFiguresTakeTheirPlace) {
    auto* level = static_cast<Level27*>(Load(27));
    ASSERT_TRUE(level);
    Drag("bee", "nest");
    Drag("bird", "hive");
    Drag("fish", "bowl");
    Drag("dog", "kennel");
    ASSERT_GE(Until([&] { return Obj("fish/vObj")->ActiveSelf(); }, 1), 0);
    EXPECT_TRUE(Draggable("fish")) << "still free while its mark pops";
    EXPECT_GE(Until([&] { return !Draggable("fish"); }, 2), 0.3f);
    EXPECT_FALSE(Col("bowl")->enabled());
    Vec2 fish = At("fish");
    Drag(fish, {{0, -2.5f}});
    EXPECT_TRUE(Near(At("fish"), fish));
    EXPECT_EQ(level->resultList.at(2), true);
    EXPECT_EQ(level->resultList.at(0), false);

    // The snowman's right pieces turn into their moving figures as soon as they are judged.
    Destroy(root_);
    Frames(2);
    ASSERT_TRUE(Load(45));
    Drag("hat", "hatSpot");
    Drag("scarf", "noseSpot");
    Drag("carrot", "scarfSpot");
    ASSERT_GE(Until([&] { return Obj("hat/vObj")->ActiveSelf(); }, 1), 0);
    EXPECT_TRUE(Obj("hat/dressed")->ActiveInHierarchy());
    EXPECT_FALSE(Obj("hat")->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(Obj("hatSpot")->ActiveSelf());
    EXPECT_TRUE(Near(At("hat"), At("hatSeat")));
    EXPECT_TRUE(Obj("noseSpot")->ActiveSelf());
}

TEST_F(MatchRulesTest, PickingUpAPlacedPieceFreesItsTarget) {
    auto* level = static_cast<Level27*>(Load(27));
    ASSERT_TRUE(level);
    Vec2 bee = At("bee");
    Drag("bee", "hive");
    Frames(30);
    EXPECT_FALSE(Col("hive")->enabled());
    EXPECT_TRUE(level->resultList.at(0));
    // The hive takes no second piece while the bee is in it: the bird flies home.
    Vec2 bird = At("bird");
    Drag("bird", "hive");
    EXPECT_GE(Until([&] { return Near(At("bird"), bird, 0.005f); }, 2), 0);
    // Taken out and dropped on the grass, the bee flies home and the hive is free again.
    Drag(At("bee"), {{0, -2.3f}});
    EXPECT_TRUE(Col("hive")->enabled());
    EXPECT_FALSE(level->resultList.at(0));
    EXPECT_GE(Until([&] { return Near(At("bee"), bee, 0.005f); }, 2), 0);
    Drag("bird", "hive");
    Frames(30);
    EXPECT_TRUE(Near(At("bird"), At("hive")));
    EXPECT_FALSE(level->resultList.at(1));
}

TEST_F(MatchRulesTest, TheDropIsJudgedWhereThePieceLiesNotByTheLastContactReport) {
    LevelMapBase* level = Load(74);
    ASSERT_TRUE(level);
    // Onto the guitar's shadow, brushing the scissors' shadow beside it and leaving it again: the
    // last report is a leave, yet the guitar lies on its shadow when the finger lifts.
    Vec2 shadow = At("guitarShadow");
    Vec2 brush{Col("scissorsShadow")->bounds().max().x + 0.45f, shadow.y};
    ASSERT_GT(Col("guitarShadow")->bounds().min().x, brush.x - 0.5f);
    Drag(At("guitar"), {shadow, brush, brush, shadow + Vec2{-0.2f, 0}});
    Frames(30);
    EXPECT_TRUE(Near(At("guitar"), shadow));
    EXPECT_FALSE(Col("guitarShadow")->enabled());
    EXPECT_TRUE(Col("scissorsShadow")->enabled());
    // A drop beside every shadow flies home.
    Vec2 key = At("key");
    Drag(key, {{0, -1.6f}});
    EXPECT_GE(Until([&] { return Near(At("key"), key, 0.005f); }, 2), 0);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);

    // The snowman's pieces stay where they are let go beside every place.
    Destroy(root_);
    Frames(2);
    ASSERT_TRUE(Load(45));
    Drag(At("carrot"), {{1.9f, 1.0f}});
    Frames(60);
    EXPECT_TRUE(Near(At("carrot"), {1.9f, 1.0f}, 0.05f));
}

TEST_F(MatchRulesTest, BinsCountWhatTheyGetAndGiveBackWrongItemsOnlyAfterTheLast) {
    auto* level = static_cast<Level98*>(Load(51));
    ASSERT_TRUE(level);
    auto count = [&](const char* bin) {
        return Obj(std::string(bin) + "/count")->GetComponent<TextMesh>()->text;
    };
    EXPECT_EQ(count("0"), "0/2");
    // Items 0 and 1 belong in bin "0", items 2 and 3 in bin "1".
    const char* items[] = {"TrashObj_newspaper", "TrashObj_box", "TrashObj_bottle", "TrashObj_toothbrush"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Obj(items[i])->GetComponent<Q9DragController>()->index, i);
    Vec2 box = At(items[1]);
    Drag(items[0], "0");
    Drag(items[1], "1"); // wrong
    Drag(items[2], "1");
    Frames(30);
    EXPECT_EQ(count("1"), "2/2");
    EXPECT_EQ(level->leftDrag, 1);
    EXPECT_FALSE(Obj("1/xObj")->ActiveSelf());
    EXPECT_EQ(Obj(items[1])->transform.localScale, (Vec2{0, 0}));
    EXPECT_FALSE(Col(items[1])->enabled());
    Drag(items[3], "1"); // a third item in a full bin still goes in: it is judged with the others
    ASSERT_GE(Until([&] { return Obj("1/xObj")->ActiveSelf(); }, 1), 0);
    EXPECT_EQ(count("1"), "2/2");
    EXPECT_FALSE(Obj("0/xObj")->ActiveSelf());
    EXPECT_EQ(level->checkPoints[1].trueIndex, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(level->checkPoints[1].falseIndex.empty());
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // The wrong box comes back, whole and catchable again.
    EXPECT_GE(Until([&] { return Near(At(items[1]), box, 0.005f); }, 2), 0);
    Frames(2);
    EXPECT_EQ(Obj(items[1])->transform.localScale, (Vec2{1, 1}));
    EXPECT_TRUE(Col(items[1])->enabled());
    EXPECT_EQ(level->leftDrag, 1);
    Drag(items[1], "0");
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 1), 0);
}

TEST_F(MatchRulesTest, ASlotRefusesTheOtherAnswerAndAFilledSlotTakesNoSecondPiece) {
    auto* level = static_cast<Level100*>(Load(33));
    ASSERT_TRUE(level);
    Vec2 onCard = At("card1") + Vec2{-1, 0};
    Drag(At("tick0"), {onCard}); // sentence 1 is false
    Frames(60);
    EXPECT_TRUE(Near(At("tick0"), onCard, 0.05f)) << "refused, it stays where it was let go";
    EXPECT_TRUE(Col("1")->enabled());
    EXPECT_FALSE(Obj("1/icon")->ActiveSelf());
    EXPECT_TRUE(Draggable("tick0"));
    Drag(At("cross0"), {At("card1") + Vec2{0.5f, 0}});
    ASSERT_GE(Until([&] { return Obj("1/icon")->ActiveSelf(); }, 1), 0);
    EXPECT_TRUE(Near(At("cross0"), At("1")));
    EXPECT_FALSE(Col("1")->enabled());
    EXPECT_FALSE(Draggable("cross0"));
    EXPECT_EQ(Obj("1/tab")->GetComponent<SpriteRenderer>()->sprite, level->answerResultBg[0]);
    EXPECT_EQ(Obj("1/icon")->GetComponent<SpriteRenderer>()->sprite, level->answerResultIcon[0]);
    Frames(60);
    EXPECT_EQ(level->leftCount, 3);
    // The other false mark on the filled sentence: nothing happens, and no other slot counts it.
    Drag(At("cross1"), {At("card1")});
    Frames(60);
    EXPECT_TRUE(Near(At("cross1"), At("card1"), 0.05f));
    EXPECT_TRUE(Draggable("cross1"));
    EXPECT_EQ(level->leftCount, 3);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
}

TEST_F(MatchRulesTest, BinsAndSlotsAreNamedByTheirPlaceAndEverythingElseAThrownItemMeetsIsTrash) {
    auto* sorting = static_cast<Level98*>(Load(51));
    ASSERT_TRUE(sorting);
    std::vector<Collider2D*> bins;
    for (size_t k = 0; k < sorting->checkPoints.size(); ++k) {
        Collider2D* bin = sorting->checkPoints[k].checkPoint.Get();
        ASSERT_TRUE(bin);
        EXPECT_EQ(bin->gameObject->name, std::to_string(k));
        bins.push_back(bin);
    }
    EXPECT_EQ(sorting->dragObjs.size(), bins.size() * Level98::kPerBin);
    for (Collider2D* c : root_->GetComponentsInChildren<Collider2D>(true)) {
        if (std::find(bins.begin(), bins.end(), c) == bins.end()) {
            EXPECT_NE(c->gameObject->name.find("TrashObj"), std::string::npos) << c->gameObject->name;
        }
    }
    Destroy(root_);
    Frames(2);

    auto* answers = static_cast<Level100*>(Load(33));
    ASSERT_TRUE(answers);
    int wantTrue = 0, carryTrue = 0;
    for (size_t k = 0; k < answers->checkPoints.size(); ++k) {
        ASSERT_TRUE(answers->checkPoints[k].checkPoint);
        EXPECT_EQ(answers->checkPoints[k].checkPoint->gameObject->name, std::to_string(k));
        EXPECT_FALSE(answers->checkPoints[k].answerIcon->gameObject->ActiveSelf());
        wantTrue += answers->checkPoints[k].trueAnswer;
    }
    for (const Q100DragEntry& e : answers->drags)
        carryTrue += e.trueAnswer;
    // Enough of each mark to fill every slot.
    EXPECT_GE(carryTrue, wantTrue);
    EXPECT_GE(static_cast<int>(answers->drags.size()) - carryTrue,
              static_cast<int>(answers->checkPoints.size()) - wantTrue);
    EXPECT_EQ(answers->answerResultIcon.size(), 2u);
    EXPECT_EQ(answers->answerResultBg.size(), 2u);
}

TEST_F(MatchRulesTest, TwoQuickLastThrowsAreJudgedOnceSoAWrongBinNeverWins) {
    auto* level = static_cast<Level98*>(Load(51));
    ASSERT_TRUE(level);
    Drag("TrashObj_newspaper", "0");
    Drag("TrashObj_bottle", "1");
    Frames(30);
    // A flick of three frames each: the second item is in before the first has shrunk away.
    auto flick = [&](const char* item, const char* bin) {
        Vec2 from = At(item), to = At(bin);
        Frame({InputEvent::PointerDown(Screen(from))});
        for (int i = 1; i <= 3; ++i)
            Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(from, to, i / 3.0f)), true)});
        Frame({InputEvent::PointerUp(Screen(to))});
    };
    flick("TrashObj_box", "1");        // wrong
    flick("TrashObj_toothbrush", "0"); // wrong
    EXPECT_EQ(level->leftDrag, 0);
    ASSERT_GE(Until([&] { return Obj("0/xObj")->ActiveSelf(); }, 1), 0);
    EXPECT_TRUE(Obj("1/xObj")->ActiveSelf());
    Frames(60);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_EQ(level->leftDrag, 2) << "both wrong items are back to be thrown again";
}

TEST_F(MatchRulesTest, ARefusedMarkLeftOnTheBoxIsNotBuriedByTheMarkThatFillsIt) {
    ASSERT_TRUE(Load(33));
    Vec2 tick = At("tick0");
    Drag("tick0", "1"); // refused, and left right on the box
    Frames(30);
    EXPECT_TRUE(Near(At("tick0"), At("1"), 0.05f));
    Drag(At("cross0"), {At("card1")});
    ASSERT_GE(Until([&] { return Obj("1/icon")->ActiveSelf(); }, 2), 0);
    Frames(30);
    // Moved aside: clear of the mark that filled the box, its centre out from under the icon.
    Bounds filled = Col("cross0")->bounds(), moved = Col("tick0")->bounds();
    EXPECT_TRUE(moved.min().x >= filled.max().x - 1e-3f || moved.max().x <= filled.min().x + 1e-3f ||
                moved.min().y >= filled.max().y - 1e-3f || moved.max().y <= filled.min().y + 1e-3f);
    EXPECT_FALSE(Obj("1/icon")->GetComponent<SpriteRenderer>()->WorldBounds().Contains(At("tick0")));
    EXPECT_FALSE(Near(At("tick0"), tick, 0.005f));
    EXPECT_TRUE(Draggable("tick0"));
}

TEST_F(MatchRulesTest, APieceMissedOverAPlacedOneGoesHomeInsteadOfHidingUnderIt) {
    ASSERT_TRUE(Load(45));
    Drag("scarf", "scarfSpot");
    Frames(30);
    Vec2 hat = At("hat");
    Drag(At("hat"), {At("scarf") + Vec2{0.1f, -0.3f}}); // its place is taken: no target here
    EXPECT_GE(Until([&] { return Near(At("hat"), hat, 0.005f); }, 2), 0);
    EXPECT_TRUE(Near(At("scarf"), At("scarfSeat")));
    // Beside every piece it stays where it was let go.
    Drag(At("hat"), {{-1.9f, 0.9f}});
    Frames(30);
    EXPECT_TRUE(Near(At("hat"), {-1.9f, 0.9f}, 0.05f));
}
