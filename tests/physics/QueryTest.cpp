/*
 * Checks point, shape, ray and camera queries, and pointer picking, against small hand-placed
 * scenes. No test here steps the simulation: each one places objects, queries straight away and
 * expects the answer to reflect the current transforms, layers and collider settings. Expected
 * values follow from the geometry, so moving or resizing an object means recomputing them.
 */
#include "PhysicsTestUtil.h"

#include "engine/core/Layers.h"
#include "engine/core/Renderer.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace eng;

namespace {

class QueryTest : public PhysicsTest {};

// Adds nothing to Renderer; it is a concrete component through which a test can set sortingOrder.
class Drawn : public Renderer {};

TEST_F(QueryTest, OverlapsHonourMasksTriggersAndOrder) {
    int player = Layers::NameToLayer("Player"), cant = Layers::NameToLayer("CantDrawOver");
    GameObject* a = Box("a", {0, 0}, {2, 2});
    a->layer = player;
    a->transform.localPosition = {0, 0, 2};
    GameObject* b = Box("b", {0.5f, 0}, {2, 2}, std::nullopt, true);
    b->layer = cant;
    b->transform.localPosition = {0.5f, 0, -1};
    GameObject* ignored = Box("ignored", {0, 0}, {2, 2});
    ignored->layer = Layers::Find("Ignore Raycast");

    // b comes first although it was created second, because its z of -1 is lower than a's 2. The
    // object on the Ignore Raycast layer is left out, as no mask is passed and the default one
    // excludes that layer.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}),
              (std::vector<Collider2D*>{b->GetComponent<Collider2D>(), a->GetComponent<Collider2D>()}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1u << player), a->GetComponent<Collider2D>());
    // a ends at x = 1. b reaches 1.5 and does cover this point, but the mask leaves it out.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}, 1u << player), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 1.0f}, 1u << player), a->GetComponent<Collider2D>()); // corner
    // The circle starts at x = 1.4 and so reaches b, whose right edge is at 1.5.
    EXPECT_EQ(Physics2D::OverlapCircle({1.9f, 0}, 0.5f, Layers::Mask({"CantDrawOver"})),
              b->GetComponent<Collider2D>());
    // Turned by 45 degrees, the unit box reaches 0.707 from its centre, to x = -0.79. That crosses
    // the left edge of a and ignored at -1 but not b's at -0.5. kAllLayers brings the Ignore
    // Raycast layer back in.
    EXPECT_EQ(Physics2D::OverlapBoxAll({-1.5f, 0}, {1, 1}, 45, Physics2D::kAllLayers).size(),
              2u); // a, ignored
    // b is the only trigger under the point, so a alone remains.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{a->GetComponent<Collider2D>()}));
}

TEST_F(QueryTest, RaysAndCastsReportPointNormalDistanceAndFraction) {
    GameObject* wall = Box("wall", {5, 0}, {2, 4}); // left face at x = 4
    GameObject* disc = GameObject::New("disc");
    disc->transform.localPosition = {0, 5, 0};
    disc->AddComponent<CircleCollider2D>()->SetRadius(1);
    GameObject* rope = GameObject::New("rope");
    auto* edge = rope->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, -3}, {-5, 3}});
    // The radius thickens the line, putting its near face at x = -4.75 instead of -5.
    edge->SetEdgeRadius(0.25f);

    // A null hit means a miss is expected, and t and normal are then not read. dir need not have
    // unit length: the first row passes {2, 0} and still expects a distance of 4.
    struct Case {
        const char* name;
        Vec2 origin, dir;
        float distance, radius; // radius < 0: a ray
        const char* hit;
        float t;
        Vec2 normal;
    };
    // In the corner row the circle's centre travels at y = 2.4, 0.4 above the corner (4, 2). With
    // radius 0.5 they touch when the centre is 0.3 short of it, at x = 3.7, and the normal is
    // (-0.3, 0.4) / 0.5. A ray starting inside reports distance 0 and a normal facing back along
    // the ray; a circle with no direction that already touches reports a zero normal.
    const Case cases[] = {
        {"ray to the wall", {0, 0}, {2, 0}, 10, -1, "wall", 4, {-1, 0}},
        {"ray too short", {0, 0}, {1, 0}, 3.9f, -1, nullptr, 0, {}},
        {"ray to the disc", {0, 0}, {0, 1}, 100, -1, "disc", 4, {0, -1}},
        {"ray from inside", {5, 0}, {1, 0}, 10, -1, "wall", 0, {-1, 0}},
        {"ray to the rounded rope", {0, 0}, {-1, 0}, 10, -1, "rope", 4.75f, {1, 0}},
        {"circle to the wall", {0, 0}, {1, 0}, 10, 0.5f, "wall", 3.5f, {-1, 0}},
        {"circle past the wall corner", {0, 2.4f}, {1, 0}, 10, 0.5f, "wall", 3.7f, {-0.6f, 0.8f}},
        {"still circle clear", {0, 0}, {0, 0}, 1, 0.3f, nullptr, 0, {}},
        {"still circle touching", {3.75f, 0}, {0, 0}, 1, 0.3f, "wall", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D h = c.radius < 0 ? Physics2D::Raycast(c.origin, c.dir, c.distance)
                                      : Physics2D::CircleCast(c.origin, c.radius, c.dir, c.distance);
        if (!c.hit) {
            EXPECT_FALSE(h);
            continue;
        }
        // Stops the test on a miss, before gameObject() is used on an empty hit.
        ASSERT_TRUE(h);
        EXPECT_EQ(h.gameObject()->name, c.hit);
        EXPECT_NEAR(h.distance, c.t, 1e-3);
        // The fraction is relative to the requested length: a hit at 4 on a ray of 10 gives 0.4.
        EXPECT_NEAR(h.fraction, c.t / c.distance, 1e-4);
        EXPECT_NEAR(h.normal.x, c.normal.x, 1e-3);
        EXPECT_NEAR(h.normal.y, c.normal.y, 1e-3);
    }
    RaycastHit2D wallHit = Physics2D::Linecast({0, 1}, {10, 1});
    EXPECT_EQ(wallHit.collider, wall->GetComponent<Collider2D>());
    EXPECT_NEAR(wallHit.point.x, 4, 1e-4);
    EXPECT_NEAR(wallHit.point.y, 1, 1e-4);

    // Hits come nearest first: the rope precedes the wall although it was created later. The
    // disc's lowest point is at y = 4, so this ray passes under it.
    auto all = Physics2D::RaycastAll({-10, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name, "rope");
    EXPECT_EQ(all[1].gameObject()->name, "wall");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, Layers::Mask({"Player"})));
}

TEST_F(QueryTest, CameraRayMeetsCollidersAtTheirDepth) {
    GameObject* near = Box("near", {0, 0}, {1, 1});
    near->transform.localPosition = {0, 0, -1};
    Box("far", {0, 0}, {1, 1})->transform.localPosition = {0, 0, 3};
    auto hits = Physics2D::GetRayIntersectionAll({0.2f, 0.2f, -10}, {0, 0, 1}, 1000);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), near);
    // From z = -10 to the collider's plane at z = -1. The limit of 5 below ends the ray at z = -5,
    // short of both boxes.
    EXPECT_NEAR(hits[0].distance, 9, 1e-4);
    EXPECT_TRUE(Physics2D::GetRayIntersectionAll({0.2f, 0.2f, -10}, {0, 0, 1}, 5).empty());
}

TEST_F(QueryTest, PointerRaycasterPicksTheTopmostColliderThroughTheCamera) {
    Screen::Set(1080, 1920);
    GameObject* camObj = GameObject::New("Main Camera");
    camObj->transform.localPosition = {0, 0, -10};
    camObj->AddComponent<Camera>()->orthographicSize = 5; // 192 pixels per unit
    GameObject* back = Box("back", {1, 2}, {2, 2});
    back->AddComponent<Drawn>()->sortingOrder = 1;
    // Shares its centre with back and lies wholly within it, so the higher sortingOrder must
    // decide. Being a trigger does not keep it from being picked.
    GameObject* front = Box("front", {1, 2}, {1, 1}, RigidbodyType2D::Kinematic, true);
    GameObject* art = GameObject::New("art", front);
    art->transform.localPosition = {};
    front->AddComponent<Drawn>()->sortingOrder = 5;
    (void)art;

    Vec2 screen{540 + 192 * 1, 960 + 192 * 2}; // world (1, 2)
    EXPECT_EQ(EventSystem::Get().Pick(screen), front);
    EXPECT_EQ(EventSystem::Get().Pick(screen + Vec2{150, 0}), back); // world x 1.78: outside front
    // Maps to about world (-2.8, -4.9), away from both boxes.
    EXPECT_EQ(EventSystem::Get().Pick({10, 10}), nullptr);
    // With no layer left in the mask, the point that found front a moment ago finds nothing.
    PhysicsWorld2D::Get().Raycaster().eventMask = 0;
    EXPECT_EQ(EventSystem::Get().Pick(screen), nullptr);
}

} // namespace

namespace {

// Queries between frames skip colliders that did not change since the last one; whatever changes
// in between must still be seen by the next query.
TEST_F(QueryTest, QueriesSeeEveryChangeMadeBetweenThem) {
    GameObject* line = GameObject::New("line");
    std::vector<CircleCollider2D*> discs;
    // All discs sit on one object and differ only in offset, so a change to one must be noticed
    // among many siblings.
    auto add = [&](Vec2 at) {
        auto* d = line->AddComponent<CircleCollider2D>();
        d->SetOffset(at);
        d->SetRadius(0.2f);
        discs.push_back(d);
    };
    for (int i = 0; i < 50; ++i)
        add({0.3f * float(i), 0});
    auto hit = [](Vec2 p) { return Physics2D::OverlapPoint(p, Physics2D::kAllLayers) != nullptr; };
    // These queries run before any change, so the later ones have earlier results that could be
    // out of date.
    ASSERT_TRUE(hit({3, 0}));
    ASSERT_FALSE(hit({3, 1}));

    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 now, gone;
    };
    // The rows run in order on the same object and build on each other: after the move, points are
    // given around y = 5. Disc 25 sat at x = 7.5; its neighbours are 0.3 away with radius 0.2, so
    // disabling it leaves a gap there. The final turn carries disc 10 from offset (3, 0) to (0,
    // 3), hence world (0, 8).
    const Case cases[] = {
        {"a disc in the middle grows", [&] { discs[10]->SetRadius(0.8f); }, {3, 0.7f}, {6, 0.7f}},
        {"a disc is added",
         [&] {
             add({20, 0});
         },
         {20, 0},
         {21, 0}},
        {"the object moves",
         [&] {
             line->transform.localPosition = {0, 5, 0};
         },
         {3, 5},
         {3, 0}},
        {"a disc in the middle goes", [&] { discs[25]->SetEnabled(false); }, {7.2f, 5}, {7.5f, 5}},
        {"the object turns", [&] { line->transform.localRotation = 90; }, {0, 8}, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(hit(c.now));
        EXPECT_FALSE(hit(c.gone));
    }
}

} // namespace
