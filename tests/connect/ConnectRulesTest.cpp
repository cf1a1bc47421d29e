// Connect-the-dots boards on their real templates, played with pointer gestures: what a drag and a
// tap join or free, the groups, the red marks of a wrong board and when the level is won.
#include "tests/drag/LevelTemplateTest.h"

#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/connect/ConnectPoint.h"
#include "puzzles/connect/Level15.h"
#include "puzzles/connect/Level7.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace eng;

class ConnectRulesTest : public LevelTemplateTest {
protected:
    ConnectPoint* P(const std::string& name) const {
        GameObject* o = root_->FindChild(name);
        return o ? o->GetComponent<ConnectPoint>() : nullptr;
    }
    void Tap(const std::string& name) { TapAt(At(name)); }
    /// Press at `from`, pass through `via` in order (10 frames each), release at the last one.
    void Drag(Vec2 from, std::vector<Vec2> via) { DragVia(from, via); }
    void Drag(const std::string& from, const std::string& to) { Drag(At(from), {At(to)}); }
    bool FrameShown(const std::string& name, Color color) const {
        GameObject* frame = P(name)->connectFrame.Get();
        return frame->ActiveSelf() && frame->GetComponent<SpriteRenderer>()->color == color;
    }
    bool FrameHidden(const std::string& name) const {
        GameObject* frame = P(name)->connectFrame.Get();
        return !frame->ActiveSelf() && frame->GetComponent<SpriteRenderer>()->color == Color::White();
    }
    bool LineOnAnchor(const std::string& name) const {
        return Vec3::Distance(P(name)->LineEnd(), P(name)->AnchorPosition()) < 1e-4f;
    }
    /// The line of `from` ends on `to`'s anchor.
    bool LineTo(const std::string& from, const std::string& to) const {
        return Vec3::Distance(P(from)->LineEnd(), P(to)->AnchorPosition()) < 1e-4f;
    }
    /// Every link on the board has its mirror.
    void ExpectSymmetric(const std::vector<eng::Ref<ConnectPoint>>& points) const {
        for (const auto& ref : points) {
            ConnectPoint* p = ref.Get();
            if (ConnectPoint* q = p->Partner()) {
                EXPECT_EQ(q->Partner(), p) << p->gameObject->name << " -> " << q->gameObject->name;
            }
        }
    }
};

TEST_F(ConnectRulesTest, ADragJoinsThePointItIsLetGoOnAndNotThePointsItPasses) {
    auto* level = static_cast<Level7*>(Load(7));
    ASSERT_TRUE(level);
    // Over the monkey (same group) first, then over the carrot, and let go on the banana.
    Drag(At("rabbit"), {At("monkey"), At("carrot"), At("banana")});
    EXPECT_EQ(P("rabbit")->Partner(), P("banana"));
    EXPECT_EQ(P("carrot")->Partner(), nullptr);
    EXPECT_EQ(P("monkey")->Partner(), nullptr);
    EXPECT_TRUE(LineTo("rabbit", "banana"));
    EXPECT_EQ(P("rabbit")->LineColor(), ConnectPoint::kGreen);
    EXPECT_TRUE(FrameShown("rabbit", ConnectPoint::kGreen));
    EXPECT_TRUE(FrameShown("banana", ConnectPoint::kGreen));
    EXPECT_TRUE(FrameHidden("carrot"));
    EXPECT_FALSE(P("rabbit")->IsDragging());
    EXPECT_EQ(level->currentIndexSelect, -1);
    EXPECT_FALSE(root_->FindChild("hand")->ActiveSelf());
    ExpectSymmetric(level->connects);
}

TEST_F(ConnectRulesTest, AStraightDragFromAnyCardToAnyCardOfTheOtherGroupJoinsExactlyThoseTwo) {
    for (int n : {7, 15, 35, 72}) {
        SCOPED_TRACE(n);
        LevelMapBase* level = Load(n);
        ASSERT_TRUE(level);
        const auto& points =
            n == 15 ? static_cast<Level15*>(level)->connects : static_cast<Level7*>(level)->connects;
        int half = static_cast<int>(points.size()) / 2;
        for (int a = 0; a < 2 * half; ++a) {
            for (int b = a < half ? half : 0; b < (a < half ? 2 * half : half); ++b) {
                ConnectPoint* from = points[a].Get();
                ConnectPoint* to = points[b].Get();
                Drag(from->transform().Position().xy(), {to->transform().Position().xy()});
                EXPECT_EQ(from->Partner(), to) << from->gameObject->name << " -> " << to->gameObject->name;
                for (const auto& ref : points) {
                    ConnectPoint* p = ref.Get();
                    if (p != from && p != to) {
                        EXPECT_TRUE(p->Partner() != from && p->Partner() != to)
                            << from->gameObject->name << " -> " << to->gameObject->name << ": "
                            << p->gameObject->name;
                    }
                }
                ExpectSymmetric(points);
            }
        }
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(ConnectRulesTest, ADragLetGoOnEmptySpaceFreesTheOldPartnerAndKeepsThePointSelected) {
    auto* level = static_cast<Level7*>(Load(7));
    ASSERT_TRUE(level);
    Drag("cat", "fish");
    ASSERT_EQ(P("cat")->Partner(), P("fish"));
    Drag(At("cat"), {{0, -5.5f}});
    EXPECT_EQ(P("cat")->Partner(), nullptr);
    EXPECT_EQ(P("fish")->Partner(), nullptr);
    EXPECT_TRUE(FrameHidden("fish"));
    EXPECT_TRUE(LineOnAnchor("cat"));
    EXPECT_TRUE(FrameShown("cat", ConnectPoint::kGreen));
    EXPECT_EQ(level->currentIndexSelect, 3);
    Tap("fish");
    EXPECT_EQ(P("cat")->Partner(), P("fish"));
    EXPECT_TRUE(LineTo("cat", "fish"));
    EXPECT_EQ(level->currentIndexSelect, -1);
}

TEST_F(ConnectRulesTest, TappingAJoinedPointFreesItsPairAndSelectsItOrJoinsItToTheSelection) {
    auto* level = static_cast<Level7*>(Load(7));
    ASSERT_TRUE(level);
    Drag("dog", "carrot");
    Tap("carrot"); // nothing selected: both freed, the carrot selected
    EXPECT_EQ(P("dog")->Partner(), nullptr);
    EXPECT_EQ(P("carrot")->Partner(), nullptr);
    EXPECT_TRUE(FrameHidden("dog"));
    EXPECT_TRUE(LineOnAnchor("dog"));
    EXPECT_TRUE(FrameShown("carrot", ConnectPoint::kGreen));
    EXPECT_EQ(level->currentIndexSelect, 7);
    Tap("rabbit"); // the other group: joined, the rabbit draws the line
    EXPECT_EQ(P("carrot")->Partner(), P("rabbit"));
    EXPECT_TRUE(LineTo("carrot", "rabbit"));
    EXPECT_EQ(level->currentIndexSelect, -1);

    Tap("monkey");
    Tap("carrot"); // joined to the rabbit while the monkey is selected: freed and joined to the monkey
    EXPECT_EQ(P("monkey")->Partner(), P("carrot"));
    EXPECT_EQ(P("rabbit")->Partner(), nullptr);
    EXPECT_TRUE(FrameHidden("rabbit"));
    EXPECT_TRUE(LineOnAnchor("carrot"));
    EXPECT_TRUE(LineTo("monkey", "carrot"));
    ExpectSymmetric(level->connects);

    // A tap on another point of the selected one's group moves the selection.
    Tap("dog");
    Tap("cat");
    EXPECT_TRUE(FrameHidden("dog"));
    EXPECT_EQ(level->currentIndexSelect, 3);
    // Tapping the selected point again keeps it; a touch on empty space drops it.
    Tap("cat");
    EXPECT_EQ(level->currentIndexSelect, 3);
    TapAt({0, -5.5f});
    EXPECT_EQ(level->currentIndexSelect, -1);
    EXPECT_TRUE(FrameHidden("cat"));
}

TEST_F(ConnectRulesTest, JoiningTwoJoinedPointsFreesBothOldPartnersFirst) {
    auto* level = static_cast<Level7*>(Load(7));
    ASSERT_TRUE(level);
    Drag("rabbit", "banana");
    Drag("cat", "fish");
    // Rabbit to fish along the empty middle, so no other food is passed on the way.
    Drag(At("rabbit"), {{0, At("rabbit").y}, {0, At("fish").y}, At("fish")});
    EXPECT_EQ(P("rabbit")->Partner(), P("fish"));
    EXPECT_EQ(P("banana")->Partner(), nullptr);
    EXPECT_EQ(P("cat")->Partner(), nullptr);
    EXPECT_TRUE(FrameHidden("banana"));
    EXPECT_TRUE(FrameHidden("cat"));
    EXPECT_TRUE(LineOnAnchor("cat"));
    EXPECT_TRUE(LineTo("rabbit", "fish"));
    ExpectSymmetric(level->connects);
}

TEST_F(ConnectRulesTest, AFullBoardWithOneSwapMarksTheFourWrongPointsRedAndARightOneWins) {
    auto* level = static_cast<Level7*>(Load(7));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->halfCount, 5);
    const char* pairs[][2] = {
        {"rabbit", "banana"}, {"monkey", "carrot"}, {"dog", "bone"}, {"cat", "fish"}, {"mouse", "cheese"}};
    for (auto& pr : pairs) {
        Tap(pr[0]);
        Tap(pr[1]);
    }
    ExpectSymmetric(level->connects);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    for (const char* wrong : {"rabbit", "monkey", "banana", "carrot"})
        EXPECT_TRUE(FrameShown(wrong, ConnectPoint::kRed)) << wrong;
    EXPECT_EQ(P("rabbit")->LineColor(), ConnectPoint::kRed);
    EXPECT_EQ(P("monkey")->LineColor(), ConnectPoint::kRed);
    for (const char* right : {"dog", "bone", "cat", "fish", "mouse", "cheese"})
        EXPECT_TRUE(FrameShown(right, ConnectPoint::kGreen)) << right;
    EXPECT_EQ(P("dog")->LineColor(), ConnectPoint::kGreen);

    Tap("rabbit");
    Tap("carrot");
    EXPECT_EQ(P("rabbit")->LineColor(), ConnectPoint::kGreen);
    EXPECT_TRUE(FrameShown("rabbit", ConnectPoint::kGreen));
    EXPECT_TRUE(FrameHidden("monkey"));
    EXPECT_TRUE(FrameHidden("banana"));
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // The freed points show no line at all, not even the dot a line of no length draws.
    for (const char* freed : {"monkey", "banana"})
        EXPECT_FALSE(P(freed)->gameObject->GetComponent<LineRenderer>()->enabled()) << freed;
    Tap("banana");
    Tap("monkey");
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    // Won: the board no longer answers, to taps or to drags.
    Tap("dog");
    EXPECT_EQ(P("dog")->Partner(), P("bone"));
    Frame({InputEvent::PointerDown(Screen(At("dog")))});
    for (int i = 1; i <= 10; ++i)
        Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(At("dog"), {0, -5.5f}, i / 10.0f)), true)});
    EXPECT_TRUE(LineTo("dog", "bone"));
    Frame({InputEvent::PointerUp(Screen({0, -5.5f}))});
    EXPECT_TRUE(LineTo("dog", "bone"));
    EXPECT_EQ(P("dog")->Partner(), P("bone"));
}

TEST_F(ConnectRulesTest, TheGroupsSplitAfterTheFirstFourPointsOfTheHatBoard) {
    auto* level = static_cast<Level15*>(Load(15));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->connects.size(), 8u);
    struct Case {
        int first, second;
        bool joins;
    } cases[] = {{3, 4, true}, {4, 7, false}, {0, 3, false}, {7, 0, true}, {2, 5, true}, {5, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.second));
        ConnectPoint* a = level->connects[c.first].Get();
        ConnectPoint* b = level->connects[c.second].Get();
        TapAt(a->transform().Position().xy());
        TapAt(b->transform().Position().xy());
        EXPECT_EQ(b->Partner() == a, c.joins);
        EXPECT_EQ(level->currentIndexSelect, c.joins ? -1 : c.second);
        TapAt({0, -6}); // drop any selection
    }
}

TEST_F(ConnectRulesTest, TheHatBoardWinsHalfASecondAfterTheLastRightJoinWithTheHatsGrown) {
    auto* level = static_cast<Level15*>(Load(15));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->scaleEntry.size(), 4u);
    Tap("king");
    Tap("crown");
    Tap("magician");
    Tap("topHat");
    Tap("graduate");
    Tap("gradCap");
    Tap("player");
    GameObject* hat = level->scaleEntry.back().hat.Get();
    EXPECT_EQ(hat->transform.localScale, (Vec2{0, 0}));
    Frame({InputEvent::PointerDown(Screen(At("cap")))});
    Frame({InputEvent::PointerUp(Screen(At("cap")))});
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // The board is closed while the hats grow: this tap frees nothing.
    Tap("king");
    EXPECT_EQ(P("king")->Partner(), P("crown"));
    // From the frame of the joining release (the level checks it then) to the win.
    float took = 2 * kFrame;
    while (level->GetGameState() != GameState::Win && took < 2) {
        Frame();
        took += kFrame;
    }
    EXPECT_NEAR(took, Level15::kGrowSeconds, 3 * kFrame);
    for (const ScaleEntry& e : level->scaleEntry)
        EXPECT_EQ(e.hat->transform.localScale, (Vec2{e.scaleTo, e.scaleTo}));
}
