#include "DragTestUtil.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"
#include "puzzles/drag/DragPointer.h"
#include "puzzles/drag/Q50DragController.h"
#include "puzzles/drag/Q9DragController.h"

#include <string>
#include <vector>

using namespace eng;

namespace {
/// Counts fixed steps, to compare with reports that come once per physics step.
class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct Reported {
    std::string name;
    bool inside;
    bool operator==(const Reported&) const = default;
};
} // namespace

class DragTest : public DragWorldTest {
protected:
    GameObject* Piece(const char* name, Vec2 at) {
        auto* o = GameObject::New(name);
        o->transform.localPosition = Vec3(at, 0);
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    /// A check area, behind the pieces so a press lands on the piece.
    GameObject* Area(const std::string& name, Vec2 at) {
        auto* o = GameObject::New(name);
        o->transform.localPosition = Vec3(at, 1);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetTrigger(true);
        return o;
    }
    /// Press at `from`, move to `to` in `steps` frames, release there (world points).
    void Drag(Vec2 from, Vec2 to, int steps = 4, bool release = true) {
        Frame({InputEvent::PointerDown(Screen(from))});
        for (int i = 1; i <= steps; ++i)
            Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(from, to, float(i) / steps)), true)});
        if (release)
            Frame({InputEvent::PointerUp(Screen(to))});
    }
    /// Runs frames until `n` more fixed steps have happened.
    void Steps(int n) {
        int target = counter->steps + n;
        while (counter->steps < target)
            Frame();
    }
    void SetUp() override {
        DragWorldTest::SetUp();
        counter = GameObject::New("Steps")->AddComponent<StepCounter>();
    }
    StepCounter* counter = nullptr;
};

TEST_F(DragTest, EveryPieceKeepsItsGrabOffsetAndLandsAtZeroDepth) {
    struct Kind {
        const char* what;
        void (*add)(GameObject*);
    } kinds[] = {
        {"DragObject", [](GameObject* o) { o->AddComponent<DragObject>(); }},
        {"Q9DragController", [](GameObject* o) { o->AddComponent<Q9DragController>(); }},
        {"Q50DragController", [](GameObject* o) { o->AddComponent<Q50DragController>(); }},
    };
    for (const Kind& k : kinds) {
        GameObject* piece = Piece(k.what, {1, 1});
        piece->transform.localPosition.z = 3;
        k.add(piece);
        Frame();
        // Grabbed 0.3 right of and 0.2 above its centre, let go 1 unit right and 1 down of there.
        Drag({1.3f, 1.2f}, {2.3f, 0.2f});
        Vec3 p = piece->transform.Position();
        EXPECT_NEAR(p.x, 2, 1e-3) << k.what;
        EXPECT_NEAR(p.y, 0, 1e-3) << k.what;
        EXPECT_EQ(p.z, 0) << k.what;
        Destroy(piece);
        Frame();
    }
}

TEST_F(DragTest, DragCallbacksCarryTheIndexAndDisabledPiecesStayPut) {
    GameObject* piece = Piece("Pencil", {0, 0});
    auto* q9 = piece->AddComponent<Q9DragController>();
    q9->index = 4;
    std::vector<std::string> calls;
    q9->SetDragCallback([&](int i) { calls.push_back("start " + std::to_string(i)); },
                        [&](int i) { calls.push_back("end " + std::to_string(i)); }, nullptr);
    Frame();
    Drag({0, 0}, {1, 1});
    EXPECT_EQ(calls, (std::vector<std::string>{"start 4", "end 4"}));
    EXPECT_FALSE(q9->isDragging);

    q9->EnableDrag(false);
    Drag({1, 1}, {-2, -2});
    EXPECT_NEAR(piece->transform.Position().x, 1, 1e-3);
    EXPECT_EQ(calls.size(), 2u);

    auto* obj = Piece("Chick", {-3, 3})->AddComponent<DragObject>();
    int started = 0, finished = 0;
    obj->SetDragCallback([&] { ++started; }, [&] { ++finished; }, nullptr);
    Frame();
    Drag({-3, 3}, {-3, 1});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(obj->isDragging);
}

TEST_F(DragTest, DragObjectReportsOnlyExactCheckAreasWithItsOwnName) {
    struct Case {
        const char* area;
        bool isCheckCollision;
        bool reports;
    } cases[] = {
        {"PointCheckOverlap", true, true},   {"PointCheckOverlap3", true, false},
        {"pointcheckoverlap", true, false},  {"Basket", true, false},
        {"PointCheckOverlap", false, false},
    };
    for (const Case& c : cases) {
        GameObject* area = Area(c.area, {0, 0});
        GameObject* piece = Piece("Chick", {5, 0});
        auto* drag = piece->AddComponent<DragObject>();
        drag->isCheckCollision = c.isCheckCollision;
        std::vector<Reported> got;
        drag->SetDragCallback(nullptr, nullptr, [&](const std::string& n, bool in) {
            got.push_back({n, in});
        });
        Steps(2);
        piece->transform.SetPosition(Vec3(0.5f, 0, 0));
        Steps(4);
        piece->transform.SetPosition(Vec3(5, 0, 0));
        Steps(2);
        if (!c.reports) {
            EXPECT_TRUE(got.empty()) << c.area << " " << c.isCheckCollision;
        } else {
            // Enter, a stay on each of the later steps, then the leave.
            ASSERT_GE(got.size(), 5u) << c.area;
            for (size_t i = 0; i + 1 < got.size(); ++i)
                EXPECT_EQ(got[i], (Reported{"Chick", true})) << i;
            EXPECT_EQ(got.back(), (Reported{"Chick", false}));
        }
        Destroy(area);
        Destroy(piece);
        Frame();
    }
}

TEST_F(DragTest, StayReportsComeEveryPhysicsStepAndNotWhilePaused) {
    Area("PointCheckOverlap", {0, 0});
    auto* drag = Piece("Chick", {0, 0})->AddComponent<DragObject>();
    drag->isCheckCollision = true;
    int reports = 0;
    drag->SetDragCallback(nullptr, nullptr, [&](const std::string&, bool) { ++reports; });
    Steps(3);
    int before = reports;
    Steps(10);
    EXPECT_EQ(reports - before, 10);

    Time::timeScale = 0;
    before = reports;
    Frames(30);
    EXPECT_EQ(reports, before);
    Time::timeScale = 1;
}

TEST_F(DragTest, DisabledPiecesStillPassContactsOn) {
    Area("PointCheckOverlap", {0, 0});
    auto* drag = Piece("Chick", {5, 0})->AddComponent<DragObject>();
    drag->isCheckCollision = true;
    std::vector<Reported> got;
    drag->SetDragCallback(nullptr, nullptr, [&](const std::string& n, bool in) { got.push_back({n, in}); });
    auto* q9 = Piece("Egg", {5, 2})->AddComponent<Q9DragController>();
    q9->checkCollision = true;
    std::vector<Reported> q9got;
    q9->SetDragCallback(nullptr, nullptr, [&](const std::string& n, bool in) { q9got.push_back({n, in}); });
    Steps(1);
    drag->SetEnabled(false);
    q9->EnableDrag(false);
    drag->transform().SetPosition(Vec3(0, 0, 0));
    q9->transform().SetPosition(Vec3(0, 0, 0));
    Steps(2);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), (Reported{"Chick", true}));
    ASSERT_FALSE(q9got.empty());
    EXPECT_EQ(q9got.front(), (Reported{"PointCheckOverlap", true}));
}

TEST_F(DragTest, IndexedPieceReportsTheOtherNameAndOneStayPerDrag) {
    Area("Basket", {0, 0});
    GameObject* piece = Piece("Egg", {0, 0});
    auto* q9 = piece->AddComponent<Q9DragController>();
    q9->checkCollision = true;
    std::vector<Reported> got;
    q9->SetDragCallback(nullptr, nullptr, [&](const std::string& n, bool in) { got.push_back({n, in}); });
    Steps(6);
    // Lying on the basket from the start: one enter and a single stay.
    EXPECT_EQ(got, (std::vector<Reported>{{"Basket", true}, {"Basket", true}}));

    // A drag that begins on the target reports it once more, with no new enter.
    got.clear();
    Drag({0, 0}, {0.3f, 0}, 4, false);
    Steps(6);
    EXPECT_EQ(got, (std::vector<Reported>{{"Basket", true}}));

    // Leaving reports the name with false; coming back enters again.
    got.clear();
    Frame({InputEvent::PointerMove(Screen({5.3f, 0}), true)});
    Steps(2);
    Frame({InputEvent::PointerMove(Screen({0.3f, 0}), true)});
    Steps(1);
    Frame({InputEvent::PointerUp(Screen({0.3f, 0}))});
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], (Reported{"Basket", false}));
    EXPECT_EQ(got[1], (Reported{"Basket", true}));
    for (size_t i = 2; i < got.size(); ++i)
        EXPECT_NE(got[i], (Reported{"Basket", true})) << "a second stay in one drag";

    got.clear();
    q9->checkCollision = false;
    Drag({0.3f, 0}, {0.6f, 0});
    Steps(3);
    EXPECT_TRUE(got.empty());
}

TEST_F(DragTest, LensReportsAreasContainingTheNameOnStayAndLeaveOnly) {
    GameObject* a = Area("PointCheckOverlap3", {0, 0});
    Area("Tree", {0, 0});
    Area("HiddenPointCheckOverlap", {0, 0.2f});
    auto* lens = Piece("Lens", {5, 0})->AddComponent<Q50DragController>();
    std::vector<std::pair<Collider2D*, bool>> got;
    lens->SetDragCallback([&](Collider2D* c, bool in) { got.emplace_back(c, in); });
    Steps(2);
    lens->transform().SetPosition(Vec3(0, 0, 0));
    Steps(1);
    // The step that makes the overlap is an enter: nothing yet.
    EXPECT_TRUE(got.empty());
    Steps(3);
    EXPECT_EQ(got.size(), 6u); // two areas, three steps
    for (auto& [c, in] : got) {
        EXPECT_TRUE(in);
        EXPECT_NE(c->gameObject->name, "Tree");
    }
    got.clear();
    lens->transform().SetPosition(Vec3(5, 0, 0));
    Steps(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].second);
    EXPECT_FALSE(got[1].second);
    EXPECT_TRUE(got[0].first == a->GetComponent<Collider2D>() ||
                got[1].first == a->GetComponent<Collider2D>());
}

TEST_F(DragTest, MoveToOriginalTakesATenthOfASecondPerUnitThenRestartsTheAnimator) {
    GameObject* piece = Piece("Egg", {1, 2});
    piece->transform.localScale = {1.5f, 1.5f};
    auto* q9 = piece->AddComponent<Q9DragController>();
    auto* anim = piece->AddComponent<Animator>();
    q9->anim = anim;
    Frame();
    EXPECT_EQ(q9->originalPos, Vec3(1, 2, 0));
    EXPECT_EQ(q9->originalScale.xy(), Vec2(1.5f, 1.5f));

    // 5 units away: 0.5 s.
    piece->transform.SetPosition(Vec3(4, 6, 0));
    piece->transform.localScale = {3, 3};
    q9->EnableAnimator(false);
    int finished = 0;
    bool animOnAtFinish = false;
    q9->MoveToOriginal(true, [&] {
        ++finished;
        animOnAtFinish = anim->enabled();
    });
    for (int i = 0; i < 27; ++i) // 0.45 s
        Frame();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(anim->enabled());
    EXPECT_GT(Vec3::Distance(piece->transform.Position(), q9->originalPos), 1e-3f);
    EXPECT_GT(piece->transform.localScale.x, 1.5f);
    Frames(6); // 0.55 s
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(animOnAtFinish);
    EXPECT_EQ(piece->transform.Position(), Vec3(1, 2, 0));
    EXPECT_EQ(piece->transform.localScale, Vec2(1.5f, 1.5f));
    Frames(10);
    EXPECT_EQ(finished, 1);

    // Position only: the scale stays as it is.
    piece->transform.SetPosition(Vec3(1, 3, 0));
    piece->transform.localScale = {2, 2};
    q9->MoveToOriginal(false, nullptr);
    Frames(12);
    EXPECT_EQ(piece->transform.Position(), Vec3(1, 2, 0));
    EXPECT_EQ(piece->transform.localScale, Vec2(2, 2));
}

TEST_F(DragTest, MoveToOriginalFromTheStartCompletesAtOnceEvenWhilePaused) {
    auto* q9 = Piece("Egg", {1, 2})->AddComponent<Q9DragController>();
    Frame();
    Time::timeScale = 0;
    int finished = 0;
    q9->MoveToOriginal(false, [&] { ++finished; });
    Frame();
    EXPECT_EQ(finished, 1);

    // Any real flight waits for the game to run again.
    q9->transform().SetPosition(Vec3(2, 2, 0));
    q9->MoveToOriginal(true, [&] { ++finished; });
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(q9->transform().Position(), Vec3(2, 2, 0));
    Time::timeScale = 1;
    Frames(7);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(q9->transform().Position(), Vec3(1, 2, 0));
}

TEST_F(DragTest, EveryPieceIsPutBackByACalledOffDragAndKeptInThePlayArea) {
    struct Kind {
        const char* what;
        void (*add)(GameObject*);
    } kinds[] = {
        {"DragObject", [](GameObject* o) { o->AddComponent<DragObject>(); }},
        {"Q9DragController", [](GameObject* o) { o->AddComponent<Q9DragController>(); }},
        {"Q50DragController", [](GameObject* o) { o->AddComponent<Q50DragController>(); }},
    };
    // A bar over the top 192 px (one unit) and a strip over the bottom 96 px (half a unit).
    int cover = eng::Screen::AddCover([] { return eng::ScreenCover{192, 96}; });
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        GameObject* piece = Piece(k.what, {1, 1});
        k.add(piece);
        Frame();
        // Called off halfway: back where it was picked up.
        Drag({1, 1}, {2, -1}, 4, false);
        EXPECT_NEAR(piece->transform.Position().x, 2, 1e-3);
        EventSystem::Get().CancelGesture();
        EXPECT_NEAR(piece->transform.Position().x, 1, 1e-3);
        EXPECT_NEAR(piece->transform.Position().y, 1, 1e-3);
        Frame({InputEvent::PointerMove(Screen({3, -3}), true)});
        Frame({InputEvent::PointerUp(Screen({3, -3}))});
        EXPECT_NEAR(piece->transform.Position().x, 1, 1e-3);

        // Pulled under the bar, then off the side and under the strip: the whole box (half size
        // 0.5) stays in view; the view is 5.625 wide and 10 tall around the origin.
        Drag({1, 1}, {1, 4.9f});
        EXPECT_NEAR(piece->transform.Position().y, 5 - 1 - 0.5f, 1e-3);
        Drag({1, 3.5f}, {9, -9});
        EXPECT_NEAR(piece->transform.Position().x, 2.8125f - 0.5f, 1e-3);
        EXPECT_NEAR(piece->transform.Position().y, -5 + 0.5f + 0.5f, 1e-3);
        Destroy(piece);
        Frame();
    }
    eng::Screen::RemoveCover(cover);
}

TEST_F(DragTest, ADropIsJudgedOnTheOverlapsWhereThePieceLiesAtTheLift) {
    // The last move and the lift come in one frame, after that frame's physics step: the level
    // must still hear that the piece now lies on the area, and that it left the one it crossed.
    Area("PointCheckOverlap", {1.5f, 0});
    GameObject* piece = Piece("Mask", {-1.5f, 0});
    auto* d = piece->AddComponent<DragObject>();
    d->isCheckCollision = true;
    bool inside = false;
    bool insideAtLift = false;
    d->SetDragCallback(
        nullptr, [&] { insideAtLift = inside; }, [&](const std::string&, bool in) { inside = in; });
    Frame();
    Frame({InputEvent::PointerDown(Screen({-1.5f, 0}))});
    Frame({InputEvent::PointerMove(Screen({-1, 0}), true)});
    Frame({InputEvent::PointerMove(Screen({1.5f, 0}), true), InputEvent::PointerUp(Screen({1.5f, 0}))});
    EXPECT_TRUE(insideAtLift);

    // Through the area and out again within one frame: not inside at the lift.
    Frame({InputEvent::PointerDown(Screen({1.5f, 0}))});
    Frame({InputEvent::PointerMove(Screen({1.7f, 0}), true)});
    Frames(2);
    EXPECT_TRUE(inside);
    Frame({InputEvent::PointerMove(Screen({-2, 2}), true), InputEvent::PointerUp(Screen({-2, 2}))});
    EXPECT_FALSE(insideAtLift);
}

TEST_F(DragTest, APieceLockingOnItsSlotMovesTheLoosePiecesItWouldCoverAside) {
    GameObject* level = GameObject::New("Level");
    auto add = [&](const char* name, Vec2 at) {
        GameObject* o = Piece(name, at);
        o->SetParent(level, true);
        return o->AddComponent<DragObject>();
    };
    DragObject* placed = add("placed", {-2, -3});
    DragObject* under = add("under", {0.3f, 0.2f}); // on the slot: must move
    DragObject* touching = add("touching", {1, 0}); // edge to edge with the slot: stays
    DragObject* second = add("second", {-2, 3});
    DragObject* locked = add("locked", {-0.2f, -0.3f});  // already placed: stays
    DragObject* edge = add("edge", {2.3125f - 0.1f, 0}); // would be pushed off view: goes the other way
    locked->SetEnabled(false);
    Frame();
    DragLevelKit::MakeRoom(placed, {0, 0, 0});
    DragLevelKit::MakeRoom(second, {2.3125f, 0, 0}); // a slot at the right edge of the view
    Frames(30);
    auto box = [](DragObject* d) { return DragPointer::BoxOf(d->gameObject); };
    eng::Bounds slot{{0, 0}, {0.5f, 0.5f}};
    eng::Bounds u = box(under);
    EXPECT_TRUE(u.min().y >= slot.max().y || u.max().y <= slot.min().y || u.min().x >= slot.max().x ||
                u.max().x <= slot.min().x);
    // Right (0.75) would land on "touching" and left or down on "locked": up (0.85) is free.
    EXPECT_NEAR(under->transform().Position().x, 0.3f, 1e-3);
    EXPECT_NEAR(under->transform().Position().y, 1.05f, 1e-3);
    EXPECT_NEAR(locked->transform().Position().x, -0.2f, 1e-3);
    EXPECT_NEAR(touching->transform().Position().x, 1, 1e-3);
    // The edge piece was under the second slot; right is off view, so it goes left or up/down.
    eng::Bounds rightSlot{{2.3125f, 0}, {0.5f, 0.5f}};
    eng::Bounds e = box(edge);
    EXPECT_TRUE(e.max().x <= rightSlot.min().x || e.min().y >= rightSlot.max().y ||
                e.max().y <= rightSlot.min().y);
    EXPECT_LE(e.max().x, 2.8125f + 1e-3f);
    // No piece lies on another afterwards (none is hidden under another).
    DragObject* all[] = {under, touching, locked, edge};
    for (DragObject* a : all)
        for (DragObject* b : all)
            if (a != b) {
                eng::Bounds p = box(a), q = box(b);
                EXPECT_FALSE(p.min().x < q.max().x - 1e-3f && q.min().x < p.max().x - 1e-3f &&
                             p.min().y < q.max().y - 1e-3f && q.min().y < p.max().y - 1e-3f)
                    << a->gameObject->name << " lies on " << b->gameObject->name;
            }
}
