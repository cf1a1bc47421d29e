/*
 * Draws strokes with scripted pointer events and checks the line objects a LinesDrawer leaves
 * behind. The fixture builds the drawer and a line template, counts the start and end callbacks,
 * and turns points into screen input, normally one event per frame. A stroke is a press, some
 * holds and a release. A kept line becomes a child of the drawer and fires the end callback once,
 * while a dropped stroke leaves neither. The tests that stop Time::timeScale set it back to 1
 * themselves.
 */
#include "../drag/DragTestUtil.h"

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "puzzles/play/LinesDrawer.h"

using namespace eng;

namespace {
constexpr const char* kLineTemplate = R"({"name": "Line", "components": [
    {"type": "LineRenderer", "sortingOrder": 3, "numCapVertices": 4},
    {"type": "EdgeCollider2D"},
    {"type": "Rigidbody2D"},
    {"type": "Line", "lineRenderer": ".", "edgeCollider": ".", "rigidBody": "."}]})";
} // namespace

class LinesTest : public DragWorldTest {
protected:
    void SetUp() override {
        DragWorldTest::SetUp();
        auto* obj = GameObject::New("Drawer");
        drawer = obj->AddComponent<LinesDrawer>();
        drawer->linePrefab = Template::Parse(kLineTemplate, "Line.json");
        ASSERT_TRUE(drawer->linePrefab);
        drawer->lineWidth = 0.3f;
        drawer->linePointsMinDistance = 0.1f;
        drawer->mass = 2.5f;
        drawer->cantDrawOverLayer = Layers::Mask({"CantDrawOver"});
        // The first callback runs on each frame that draws, not once per stroke, so `started`
        // counts drawing frames.
        drawer->SetDrawCallback([this] { ++started; },
                                [this] {
                                    ++ended;
                                    // Taken inside the callback because CurrentLine() is null
                                    // again once the release frame is over.
                                    endedLine = drawer->CurrentLine();
                                });
        Frame();
    }
    GameObject* Obstacle(Vec2 at, Vec2 size) {
        auto* o = GameObject::New("Wall");
        o->layer = Layers::NameToLayer("CantDrawOver");
        o->transform.localPosition = Vec3(at, 0);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    void Press(Vec2 p) { Frame({InputEvent::PointerDown(Screen(p))}); }
    void Hold(Vec2 p) { Frame({InputEvent::PointerMove(Screen(p), true)}); }
    void Release(Vec2 p) { Frame({InputEvent::PointerUp(Screen(p))}); }
    /// Lines under the drawer now (destroyed ones are gone at the end of their frame).
    std::vector<GameObject*> Lines() const {
        // The pointers are borrowed from the drawer's child list, so ask again after a frame that
        // may destroy a line.
        std::vector<GameObject*> out;
        for (auto& c : drawer->gameObject->Children())
            out.push_back(c.get());
        return out;
    }

    LinesDrawer* drawer = nullptr;
    int started = 0, ended = 0;
    Line* endedLine = nullptr;
};

TEST_F(LinesTest, AKeptLineHasOneColliderPerPointAndAnEdgeThroughThemAll) {
    Press({-1, 0});
    Hold({-0.5f, 0});
    Hold({-0.45f, 0}); // closer than the minimum distance: no point, but still a drawing frame
    Hold({0, 0.5f});
    Hold({1, 0.5f});
    // One for the press and one for each of the four holds. The hold at -0.45 counts here although
    // it is only 0.05 from the last point and adds none.
    EXPECT_EQ(started, 5);
    Line* line = drawer->CurrentLine();
    ASSERT_TRUE(line);
    Release({1, 0.5f});

    ASSERT_EQ(ended, 1);
    EXPECT_EQ(endedLine, line) << "endDraw must still see the finished line";
    EXPECT_EQ(drawer->CurrentLine(), nullptr);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->name, "Line(Clone)");

    std::vector<Vec2> want{{-1, 0}, {-0.5f, 0}, {0, 0.5f}, {1, 0.5f}};
    ASSERT_EQ(line->pointsCount, 4);
    ASSERT_EQ(line->points.size(), want.size());
    auto circles = lines[0]->GetComponents<CircleCollider2D>();
    ASSERT_EQ(circles.size(), want.size());
    auto* edge = lines[0]->GetComponent<EdgeCollider2D>();
    ASSERT_EQ(edge->pointCount(), 4);
    // Half of lineWidth: 0.3 / 2 = 0.15. The circles below use the same radius, so the edge and
    // the points are equally thick.
    EXPECT_FLOAT_EQ(edge->edgeRadius(), 0.15f);
    auto* renderer = line->lineRenderer.Get();
    ASSERT_EQ(renderer->positionCount(), 4);
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.3f);
    // The points went through screen coordinates, so they are compared with a tolerance. The edge,
    // circles and renderer must then match the stored points exactly, since they are expected to
    // hold the same values.
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(line->points[i].x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(line->points[i].y, want[i].y, 1e-3) << i;
        EXPECT_EQ(edge->points()[i], line->points[i]) << i;
        EXPECT_EQ(circles[i]->offset(), line->points[i]) << i;
        EXPECT_FLOAT_EQ(circles[i]->radius(), 0.15f) << i;
        EXPECT_EQ(renderer->GetPosition(int(i)), Vec3(line->points[i], 0)) << i;
    }
    EXPECT_EQ(line->GetLastPoint(), line->points.back());
}

TEST_F(LinesTest, TooShortAStrokeIsThrownAwayWithoutEndDraw) {
    Press({0, 0});
    Hold({0.02f, 0});
    Hold({0.05f, 0.03f});
    Release({0.05f, 0.03f});
    EXPECT_EQ(started, 3);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(drawer->CurrentLine(), nullptr);

    // Press and release in one frame: no drawing frame at all.
    Frame({InputEvent::PointerDown(Screen({1, 1})), InputEvent::PointerUp(Screen({1, 1}))});
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(Lines().empty());
}

// The obstacle is tested at the press itself, and a refused press stays refused: moving out to
// free space with the pointer down does not start a line. Only the second press, at x = 2, does.
TEST_F(LinesTest, APressOnAnObstacleDrawsNothingUntilTheNextPress) {
    Obstacle({0, 0}, {1, 1});
    Press({0, 0});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(drawer->CurrentLine(), nullptr);
    Hold({2, 0});
    Hold({3, 0});
    Release({3, 0});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ended, 0);

    Press({2, 0});
    Hold({3, 0});
    Release({3, 0});
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(ended, 1);
}

TEST_F(LinesTest, DrawingIntoAnObstacleEndsTheLineAtItsLastFreePoint) {
    drawer->useRigidBody = true;
    // The wall covers x from 1.5 to 2.5. The points at -1, 0 and 1 are clear of it; the one at
    // 1.45 is outside by just 0.05, yet it ends the line and is not added, which leaves three
    // points.
    Obstacle({2, 0}, {1, 1});
    Press({-1, 0});
    Hold({0, 0});
    Hold({1, 0});
    // 0.6 from the wall's face: a circle of a third of the width reaches it.
    Hold({1.45f, 0});
    ASSERT_EQ(ended, 1);
    ASSERT_TRUE(endedLine);
    EXPECT_EQ(endedLine->pointsCount, 3);
    EXPECT_EQ(endedLine->points.back(), Vec2(1, 0));
    EXPECT_EQ(endedLine->rigidBody->bodyType(), RigidbodyType2D::Dynamic);
    // The pointer is still down after the forced end. These moves must neither extend the finished
    // line nor begin another, and the release must not fire the end callback a second time.
    Hold({3, 3});
    Hold({4, 3});
    Release({4, 3});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Lines().size(), 1u);
}

// The stroke is drawn around y = 2, but the height is kept in the points while the object itself
// stays at 0. That is why both cases measure movement from 0. The mass is set for the kinematic
// body too.
TEST_F(LinesTest, ADynamicLineFallsWithItsMassAndAKinematicOneStays) {
    struct Case {
        bool useRigidBody;
        bool falls;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        drawer->useRigidBody = c.useRigidBody;
        Press({-1, 2});
        Hold({0, 2.2f});
        Hold({1, 2});
        Release({1, 2});
        ASSERT_TRUE(endedLine);
        Rigidbody2D* body = endedLine->rigidBody.Get();
        EXPECT_EQ(body->bodyType(), c.useRigidBody ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
        EXPECT_FLOAT_EQ(body->mass(), 2.5f);
        GameObject* obj = endedLine->gameObject;

        Time::timeScale = 0;
        Frames(20);
        EXPECT_EQ(obj->transform.Position().y, 0) << "frozen while paused";
        Time::timeScale = 1;
        Frames(30);
        float y = obj->transform.Position().y;
        if (c.falls)
            EXPECT_LT(y, -0.5f);
        else
            EXPECT_EQ(y, 0);
        // Clears the line before the next case. The frame lets the destruction finish, and the
        // pointer is reset so that the next ASSERT_TRUE can only pass with a new line.
        Destroy(obj);
        endedLine = nullptr;
        Frame();
    }
}

// The press itself falls in the paused time, so the holds that follow have no stroke to continue.
TEST_F(LinesTest, NoStrokeBeginsWhileTheGameIsPaused) {
    Time::timeScale = 0;
    Press({-1, 0});
    Hold({0, 0});
    Hold({1, 0});
    Release({1, 0});
    Time::timeScale = 1;
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(LinesTest, AStrokeCalledOffByAPanelLeavesNoLine) {
    Press({-1, 0});
    Hold({0, 0});
    Hold({0.5f, 0});
    ASSERT_NE(drawer->CurrentLine(), nullptr);
    // By now the line has three points and would be kept on a normal release. Cancelling removes
    // it, and the moves that follow with the pointer still down do not bring it back.
    EventSystem::Get().CancelGesture();
    Hold({1, 0});
    Hold({1.5f, 0});
    Release({1.5f, 0});
    EXPECT_EQ(drawer->CurrentLine(), nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(ended, 0);
    // The next stroke draws as usual.
    Press({-1, 1});
    Hold({0, 1});
    Hold({1, 1});
    Release({1, 1});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Lines().size(), 1u);
}
