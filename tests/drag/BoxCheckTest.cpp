/*
 * Checks box overlap and containment, first on plain Bounds and then on colliders placed in a
 * world. Touching counts in both: boxes that share an edge or corner overlap, and a box flush with
 * its container is still inside. The collider test adds position and rotation, which change the
 * box that gets compared.
 */
#include "puzzles/drag/BoxCheck.h"
#include "DragTestUtil.h"

#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Takes the lower corner and then the upper one, unlike the fixture's Box further down, which
// takes a position and a size.
Bounds Box(float x0, float y0, float x1, float y1) {
    return Bounds::FromMinMax({x0, y0}, {x1, y1});
}
} // namespace

TEST(BoxCheckTest, OverlapCountsTouchingEdgesAndCorners) {
    struct Case {
        const char* what;
        Bounds b;
        bool overlap;
    } cases[] = {
        {"inside", Box(0.2f, 0.2f, 0.8f, 0.8f), true},
        {"crossing", Box(0.5f, 0.5f, 2, 2), true},
        {"touching right edge", Box(1, 0, 2, 1), true},
        {"touching top edge", Box(0, 1, 1, 2), true},
        {"touching corner", Box(1, 1, 2, 2), true},
        {"touching left edge", Box(-1, 0.5f, 0, 3), true},
        {"gap on x", Box(1.01f, 0, 2, 1), false},
        {"gap on y", Box(0, -2, 1, -0.01f), false},
        {"apart on y only", Box(0.2f, 1.5f, 0.8f, 2), false},
    };
    Bounds a = Box(0, 0, 1, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(BoxCheck::Overlap(a, c.b), c.overlap) << c.what;
        // Overlap must not depend on argument order, so each case runs both ways. Containment has
        // a fixed inner and outer box and is not swapped.
        EXPECT_EQ(BoxCheck::Overlap(c.b, a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(BoxCheckTest, FullContainmentNeedsBothCornersOfTheCheckPoint) {
    // One coordinate out of range is enough to fail: in "max corner out", y ends at 0.9 but x
    // reaches 1.2, past the edge at 1.
    struct Case {
        const char* what;
        Bounds inner;
        bool contained;
    } cases[] = {
        {"well inside", Box(0.2f, 0.2f, 0.8f, 0.8f), true},
        {"same box", Box(0, 0, 1, 1), true},
        {"flush with two edges", Box(0, 0, 0.5f, 0.5f), true},
        {"max corner out", Box(0.5f, 0.5f, 1.2f, 0.9f), false},
        {"min corner out", Box(-0.1f, 0.2f, 0.5f, 0.5f), false},
        {"bigger", Box(-1, -1, 2, 2), false},
        {"only touching", Box(1, 1, 2, 2), false},
    };
    Bounds lens = Box(0, 0, 1, 1);
    for (const Case& c : cases)
        EXPECT_EQ(BoxCheck::FullyContains(lens, c.inner), c.contained) << c.what;
}

TEST(BoxCheckTest, MissingCollidersNeverMatch) {
    // The cast gives the null a collider type, so the call goes to the overload for pointers.
    EXPECT_FALSE(BoxCheck::Overlap(static_cast<const eng::Collider2D*>(nullptr), nullptr));
    EXPECT_FALSE(BoxCheck::FullyContains(static_cast<const eng::Collider2D*>(nullptr), nullptr));
}

class ColliderBoxTest : public DragWorldTest {
protected:
    // The position is the box's centre and the rotation is in degrees.
    Collider2D* Box(Vec2 at, Vec2 size, float rotation = 0) {
        auto* o = GameObject::New("Box");
        o->transform.localPosition = Vec3(at, 0);
        o->transform.localRotation = rotation;
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        return c;
    }
};

TEST_F(ColliderBoxTest, CollidersAreComparedByTheirExactWorldBoxes) {
    // Spans -0.5 to 0.5 on both axes. A unit box at x = 1 starts at 0.5 and touches it; at 1.002
    // it starts at 0.502 and leaves a gap. A box 0.5 wide at x = 0.4 reaches 0.65 and pokes out.
    Collider2D* piece = Box({0, 0}, {1, 1});
    struct Case {
        const char* what;
        Vec2 at, size;
        float rotation;
        bool overlap, contained;
    } cases[] = {
        {"edge to edge", {1, 0}, {1, 1}, 0, true, false},
        {"a hair apart", {1.002f, 0}, {1, 1}, 0, false, false},
        {"small, inside", {0.1f, -0.1f}, {0.5f, 0.5f}, 0, true, true},
        {"small, poking out", {0.4f, 0}, {0.5f, 0.5f}, 0, true, false},
        // Turned 45 degrees its box is 1.41 wide: no longer inside the piece.
        {"turned", {0, 0}, {1, 1}, 45, true, false},
    };
    for (const Case& c : cases) {
        Collider2D* point = Box(c.at, c.size, c.rotation);
        EXPECT_EQ(BoxCheck::Overlap(piece, point), c.overlap) << c.what;
        EXPECT_EQ(BoxCheck::FullyContains(piece, point), c.contained) << c.what;
        // The piece serves all cases, but each point box is destroyed and a frame run before the
        // next, so old boxes do not pile up.
        Destroy(point->gameObject);
        Frame();
    }
}
