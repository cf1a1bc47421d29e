/*
 * Checks which contact and trigger reports objects receive, and when, as bodies fall, get moved by
 * code, change or disappear. Each object carries a Probe that logs every callback as "Kind:other
 * object's name", and the tests compare counts or the whole log after Steps(n). A pair is expected
 * to give one enter, a stay for each further step while it is awake, and one exit, however it
 * ends. Both sides of a pair are checked in many tests, because each gets its own report. Log
 * entries pile up over steps, so some tests clear a probe before the part they measure.
 */
#include "PhysicsTestUtil.h"

using namespace eng;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, FallingBoxLandsWithTwoContactPointsAndLeavesWhenLifted) {
    GameObject* ground = Box("ground", {0, 0}, {10, 1});
    GameObject* box = Box("box", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    // The drop of 2 takes about 0.64 s. 150 steps are 3 s, long enough for the box to come to rest
    // and fall asleep, which the checks further down need.
    Steps(150);

    EXPECT_NEAR(box->transform.Position().y, 1.0f, 0.02f); // resting on the ground's top at 0.5
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
    Probe* pb = ProbeOf(box);
    Probe* pg = ProbeOf(ground);
    EXPECT_EQ(pb->Count("CollisionEnter:ground"), 1);
    EXPECT_EQ(pg->Count("CollisionEnter:box"), 1);
    // The box lay there for many steps, yet a single collision is stored: the probe keeps the data
    // of enters and only logs the stays.
    ASSERT_EQ(pb->collisions.size(), 1u);
    const Collision2D& c = pb->collisions[0];
    // A report is seen from its receiver. The plain fields name the thing that was hit, and the
    // fields starting with "other" name the receiver's own collider and body. The rigidbody is
    // null because the ground has none.
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_EQ(c.contactCount(), 2); // a flat face gives two points
    for (const ContactPoint2D& p : c.contacts) {
        EXPECT_NEAR(p.normal.x, 0, 1e-2); // the solver may tilt the box by a hair
        EXPECT_NEAR(p.normal.y, 1, 1e-3); // from the ground towards the box
        EXPECT_NEAR(p.point.y, 0.5f, 0.03f);
        EXPECT_NEAR(std::fabs(p.point.x), 0.5f, 0.03f);
    }
    // The value is the other side's velocity minus the receiver's own. The box lands at about 6.3
    // downwards, so it sees a positive y of that size.
    EXPECT_GT(c.relativeVelocity.y, 3.0f); // the ground rushes up at the box before the impact
    ASSERT_EQ(pg->collisions.size(), 1u);
    // The ground gets the same contact with the normal and the relative velocity turned around.
    EXPECT_NEAR(pg->collisions[0].contacts[0].normal.y, -1, 1e-3);
    EXPECT_LT(pg->collisions[0].relativeVelocity.y, -3.0f);

    // The box sleeps on the ground: no stay reports then.
    pb->Clear();
    Steps(5);
    EXPECT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());
    EXPECT_EQ(pb->Count("CollisionStay:ground"), 0);

    // Code moves the body: it follows the transform and the contact ends.
    box->transform.localPosition = {0, 4, 0};
    Steps(1);
    EXPECT_EQ(pb->Count("CollisionExit:ground"), 1);
    EXPECT_EQ(ProbeOf(ground)->Count("CollisionExit:box"), 1);
    // Below 4 shows that the sleeping body was woken and that gravity acted on it. One step from
    // rest drops it by only about 0.004, so it also has to have started from the new place.
    EXPECT_LT(box->transform.Position().y, 4.0f);
    EXPECT_GT(box->transform.Position().y, 3.9f);
}

// The box starts exactly on the ground's top, so the enter comes in the first step. The log is
// then cleared, and the five stays belong to the five steps of the loop.
TEST_F(ContactTest, StayIsReportedEachStepWhileAwake) {
    Box("ground", {0, 0}, {10, 1});
    GameObject* box = Box("box", {0, 1.0f}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box->GetComponent<Rigidbody2D>();
    Steps(1);
    ASSERT_EQ(ProbeOf(box)->Count("CollisionEnter:ground"), 1);
    ProbeOf(box)->Clear();
    for (int i = 0; i < 5; ++i) {
        rb->WakeUp();
        // Five steps at speed 1 slide the box by at most 0.1, far from the end of the ground, so
        // no exit can be caused by the motion.
        rb->SetVelocity({1, 0}); // sliding keeps it awake
        Steps(1);
    }
    EXPECT_EQ(ProbeOf(box)->Count("CollisionStay:ground"), 5);
    EXPECT_EQ(ProbeOf(box)->Count("CollisionExit:ground"), 0);
}

// The mover is the piece that gets moved through its transform, and the area stays where it is. An
// empty body type means the object gets a collider but no Rigidbody2D.
struct TriggerCase {
    const char* name;
    std::optional<RigidbodyType2D> moverBody, areaBody;
    bool moverIsTrigger, areaIsTrigger;
};

// Box2D makes a contact only if at least one of the two bodies is dynamic. All cases but the last
// have no dynamic body, so their reports can't come from Box2D's own contacts. Every case must
// produce the same log all the same.
TEST_F(ContactTest, TriggersBetweenBodiesBox2DLeavesAloneAreReported) {
    const TriggerCase cases[] = {
        {"kinematic piece, static trigger area", RigidbodyType2D::Kinematic, std::nullopt, false, true},
        {"kinematic trigger piece, static area", RigidbodyType2D::Kinematic, std::nullopt, true, false},
        {"kinematic piece, kinematic trigger", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false,
         true},
        {"body-less piece moved by code, static trigger", std::nullopt, std::nullopt, false, true},
        {"two triggers", RigidbodyType2D::Kinematic, std::nullopt, true, true},
        {"dynamic piece without gravity, trigger", RigidbodyType2D::Dynamic, std::nullopt, false, true},
    };
    for (const TriggerCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Fresh();
        GameObject* area = Box("PointCheckOverlap", {0, 0}, {2, 2}, tc.areaBody, tc.areaIsTrigger);
        GameObject* piece = Box("piece", {5, 0}, {1, 1}, tc.moverBody, tc.moverIsTrigger);
        if (auto* rb = piece->GetComponent<Rigidbody2D>())
            rb->SetGravityScale(0);
        Steps(2);
        // At x = 5 the piece begins at 4.5 and the area ends at 1, so nothing may be reported yet.
        EXPECT_TRUE(ProbeOf(piece)->log.empty());

        piece->transform.localPosition = {0.5f, 0, 0}; // a drag puts it on the area
        // The first of these four steps gives the enter and the other three give a stay each. Of
        // the two steps after the piece is moved away, the first gives the exit and the second
        // nothing.
        Steps(4);
        piece->transform.localPosition = {5, 0, 0};
        Steps(2);
        const std::vector<std::string> pieceSees = {
            "TriggerEnter:PointCheckOverlap", "TriggerStay:PointCheckOverlap",
            "TriggerStay:PointCheckOverlap", "TriggerStay:PointCheckOverlap",
            "TriggerExit:PointCheckOverlap"};
        EXPECT_EQ(ProbeOf(piece)->log, pieceSees);
        EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:piece"), 1);
        EXPECT_EQ(ProbeOf(area)->Count("TriggerStay:piece"), 3);
        EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:piece"), 1);
    }
}

// The piece's left face is at pieceX - 0.5 and the area's right face at 1. At 1.50005 the gap is
// 0.00005 and still counts as touching, while at 1.502 the gap of 0.002 does not.
TEST_F(ContactTest, TouchingShapesOverlapAndTheCollisionSkinDoesNot) {
    struct Case {
        float pieceX; // area spans x in [-1, 1]; the piece is 1 wide
        bool overlaps;
    };
    const Case cases[] = {
        {1.5f, true},     // edges touch exactly
        {1.49f, true},    // overlap by 0.01
        {1.51f, false},   // gap of 0.01, inside Box2D's polygon skin
        {1.50005f, true}, // within the touch tolerance
        {1.502f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieceX);
        Fresh();
        GameObject* area = Box("area", {0, 0}, {2, 2}, std::nullopt, true);
        GameObject* piece = Box("piece", {c.pieceX, 0}, {1, 1}, RigidbodyType2D::Kinematic);
        Steps(1);
        EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:piece"), c.overlaps ? 1 : 0);
        // The box test on bounds agrees with the trigger on touching.
        Bounds a = area->GetComponent<Collider2D>()->bounds(),
               b = piece->GetComponent<Collider2D>()->bounds();
        // Intersects() has no tolerance. At 1.50005 the trigger reports an enter although the
        // bounds do not meet, so this compares with 1.5 and not with c.overlaps.
        EXPECT_EQ(a.Intersects(b), c.pieceX <= 1.5f);
    }
}

// No step is run, so bounds() has to follow the transform and the collider's settings directly.
TEST_F(ContactTest, BoundsFollowScaleOffsetAndRotationAndAreEmptyWhenDisabled) {
    GameObject* o = Box("o", {1, 1}, {2, 1});
    auto* c = o->GetComponent<BoxCollider2D>();
    c->SetOffset({0.5f, 0});
    o->transform.localScale = {2, 1};
    Bounds b = c->bounds();
    // The scale acts on the offset as well as on the size. The centre is 1 + 0.5 * 2 = 2 and the
    // half width 1 * 2 = 2, so x runs from 0 to 4.
    EXPECT_NEAR(b.min().x, 1 + (0.5f - 1) * 2, 1e-5);
    EXPECT_NEAR(b.max().x, 1 + (0.5f + 1) * 2, 1e-5);
    EXPECT_NEAR(b.min().y, 0.5f, 1e-5);
    EXPECT_NEAR(b.max().y, 1.5f, 1e-5);
    o->transform.localRotation = 90;
    o->transform.localScale = {1, 1};
    c->SetOffset({});
    // A quarter turn swaps the sides, so the box of 2 by 1 measures 1 by 2.
    b = c->bounds();
    EXPECT_NEAR(b.size().x, 1, 1e-5);
    EXPECT_NEAR(b.size().y, 2, 1e-5);

    // Full containment is inclusive at the edges.
    Bounds outer = Bounds::FromMinMax({0, 0}, {2, 2});
    EXPECT_TRUE(outer.Contains(Bounds::FromMinMax({0, 0}, {2, 2})));
    EXPECT_TRUE(outer.Contains(Bounds::FromMinMax({0.5f, 0.5f}, {1, 2})));
    EXPECT_FALSE(outer.Contains(Bounds::FromMinMax({0.5f, 0.5f}, {1, 2.01f})));

    c->SetEnabled(false);
    // A disabled collider gives default bounds, not the last ones it had.
    EXPECT_EQ(c->bounds(), Bounds{});
}

TEST_F(ContactTest, RemovingTheFloorWakesWhatSleepsOnIt) {
    // Each entry takes the support away without touching the box itself. A sleeping body is not
    // moved by gravity, so the change to the floor has to wake it.
    const std::function<void(GameObject*)> removals[] = {
        [](GameObject* f) { f->GetComponent<Collider2D>()->SetEnabled(false); },
        [](GameObject* f) { f->SetActive(false); },
        [](GameObject* f) { f->GetComponent<Rigidbody2D>()->SetSimulated(false); },
        [](GameObject* f) {
            f->GetComponent<BoxCollider2D>()->SetSize({1, 1});
        }, // shrunk away under it
    };
    for (const auto& remove : removals) {
        Fresh();
        // The floor is kinematic because the SetSimulated removal needs a Rigidbody2D on it.
        GameObject* floor = Box("floor", {0, -1}, {10, 1}, RigidbodyType2D::Kinematic);
        // Placed at x = 3 for the shrinking case: the floor then spans only -0.5 to 0.5, while the
        // box spans 2.5 to 3.5.
        GameObject* box = Box("box", {3, 0.01f}, {1, 1}, RigidbodyType2D::Dynamic);
        Steps(60);
        ASSERT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());
        remove(floor);
        // Ten steps of free fall drop the box by about 0.216, nine by only about 0.177. To get
        // below -0.2 it has to wake in the very first step.
        Steps(10);
        EXPECT_LT(box->transform.Position().y, -0.2f);
    }
}

// Runs each way of removal on a trigger pair, the piece in the area, and on a solid pair, the ball
// on the ground. Each must end with exactly one exit on the side that stays.
TEST_F(ContactTest, TakingAColliderOutOfTheSimulationReportsTheExitOnce) {
    struct Case {
        const char* name;
        std::function<void(GameObject* piece)> act;
        int staysBefore; // destroys wait for the end of the frame, after that frame's step
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject* p) { p->GetComponent<Collider2D>()->SetEnabled(false); }, 1},
        {"object deactivated", [](GameObject* p) { p->SetActive(false); }, 1},
        {"object destroyed", [](GameObject* p) { Destroy(p); }, 2},
        {"collider destroyed", [](GameObject* p) { Destroy(p->GetComponent<Collider2D>()); }, 2},
        {"body not simulated", [](GameObject* p) { p->GetComponent<Rigidbody2D>()->SetSimulated(false); }, 1},
        {"parent deactivated", [](GameObject* p) { p->Parent()->SetActive(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        GameObject* area = Box("area", {0, 0}, {2, 2}, std::nullopt, true);
        // Both the piece and the ball get a parent of their own, because the case that deactivates
        // the parent is run on each of them.
        GameObject* holder = GameObject::New("holder");
        GameObject* piece = Box("piece", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
        piece->SetParent(holder);
        GameObject* ground = Box("ground", {0, -3}, {10, 1});
        // The ground's top is at -2.5, so the ball touches it from the first step. Its top at -1.5
        // stays clear of the area, which ends at -1.
        GameObject* ball = Box("ball", {0, -2.0f}, {1, 1}, RigidbodyType2D::Dynamic);
        ball->SetParent(GameObject::New("ballHolder"));
        // The first step gives the enter and the second a stay, which is the one stay all cases
        // start with.
        Steps(2);
        ASSERT_EQ(ProbeOf(area)->Count("TriggerEnter:piece"), 1);
        ASSERT_EQ(ProbeOf(ground)->Count("CollisionEnter:ball"), 1);

        c.act(piece);
        c.act(ball);
        Steps(3);
        EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:piece"), 1);
        // Disabling takes effect before the next step, so the count stays at 1. With Destroy() the
        // pair lives through one more step, which makes it 2, and the exit follows in the step
        // after.
        EXPECT_EQ(ProbeOf(area)->Count("TriggerStay:piece"), c.staysBefore);
        EXPECT_EQ(ProbeOf(ground)->Count("CollisionExit:ball"), 1);
        // No pair may be left in the world's own lists either, beyond what the probes were told.
        EXPECT_EQ(PhysicsWorld2D::Get().TriggerPairCount(), 0);
        EXPECT_EQ(PhysicsWorld2D::Get().TouchingPairCount(), 0);
    }
}

// Changes the world from inside the callbacks that it is still sending out. The remaining reports
// of the same step must arrive, and each pair must still end with a single exit.
TEST_F(ContactTest, CallbacksMayDestroyDisableAndRetypeBodies) {
    GameObject* area = Box("area", {0, 0}, {4, 4}, std::nullopt, true);
    GameObject* a = Box("a", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject* b = Box("b", {1, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject* ground = Box("ground", {0, -5}, {10, 1});
    GameObject* ball = Box("ball", {0, -4.0f}, {1, 1}, RigidbodyType2D::Dynamic);
    // Becomes false once the ball is gone, which gives a way to ask about it without using the raw
    // pointer.
    Ref<GameObject> ballRef(ball);
    int calls = 0;
    ProbeOf(area)->onReport = [&](const std::string& kind, Collider2D* other) {
        ++calls;
        // Acts on enters only. Without this return, the exit of a would go through the branches
        // below as well.
        if (kind != "TriggerEnter")
            return;
        if (other->gameObject == a) {
            Destroy(other->gameObject); // the other side
            // Both are done to the same object: the destroy waits for the end of the frame, while
            // the disabling counts at once.
            other->SetEnabled(false);
        } else {
            other->attachedRigidbody()->SetBodyType(RigidbodyType2D::Dynamic);
        }
    };
    ProbeOf(ball)->onReport = [&](const std::string& kind, Collider2D*) {
        if (kind == "CollisionEnter")
            Destroy(ball);
    };
    Steps(1);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:a"), 1);
    // This enter belongs to the same step as the one for a, so destroying a in its callback must
    // not swallow it.
    EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:b"), 1);
    Steps(3);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:a"), 1);
    // With the destroy alone, one more step would report a stay. Disabling the collider too rules
    // that out, and the exit still comes just once.
    EXPECT_EQ(ProbeOf(area)->Count("TriggerStay:a"), 0);
    EXPECT_EQ(ProbeOf(ground)->Count("CollisionEnter:ball"), 1);
    EXPECT_EQ(ProbeOf(ground)->Count("CollisionExit:ball"), 1);
    EXPECT_FALSE(ballRef);
    EXPECT_LT(b->transform.Position().y, 0); // now dynamic: it falls
    // Two enters and the exit of a already make three, so the handler was still being called after
    // the changes.
    EXPECT_GT(calls, 2);
}

// The body is on the root and the collider on the child. A report has to reach both objects, and
// the probe on the root gets it although it is disabled.
TEST_F(ContactTest, ReportsReachTheBodyObjectAndDisabledComponents) {
    GameObject* area = Box("area", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* root = GameObject::New("root");
    root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    root->AddComponent<Probe>()->SetEnabled(false);
    GameObject* child = GameObject::New("child", root);
    // Offset by 5 so that the child starts clear of the area. Moving the root to -5 brings it to
    // 0, with the child's own local position left alone.
    child->transform.localPosition = {5, 0, 0};
    child->AddComponent<CircleCollider2D>();
    child->AddComponent<Probe>();
    Steps(1);
    EXPECT_TRUE(ProbeOf(area)->log.empty());
    root->transform.localPosition = {-5, 0, 0}; // the child's collider moves with the body
    Steps(1);
    // The area hears once, and the name is that of the collider's object, not of the object
    // holding the body.
    EXPECT_EQ(ProbeOf(area)->log, std::vector<std::string>{"TriggerEnter:child"});
    EXPECT_EQ(ProbeOf(child)->log, std::vector<std::string>{"TriggerEnter:area"});
    EXPECT_EQ(ProbeOf(root)->log, std::vector<std::string>{"TriggerEnter:area"});
    EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), root->GetComponent<Rigidbody2D>());
}

TEST_F(ContactTest, LayerMatrixStopsCollisionsAndTriggers) {
    int player = Layers::NameToLayer("Player"), paper = Layers::NameToLayer("paper");
    Physics2D::IgnoreLayerCollision(player, paper);
    // Asked with the layers swapped, as the setting has to hold in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(paper, player));
    GameObject* floor = Box("floor", {0, 0}, {10, 1});
    floor->layer = paper;
    // The area hangs in the path of the fall, so the same drop tests the ignored trigger as well
    // as the ignored floor.
    GameObject* area = Box("area", {0, 3}, {10, 0.5f}, std::nullopt, true);
    area->layer = paper;
    GameObject* fall = Box("fall", {0, 4}, {1, 1}, RigidbodyType2D::Dynamic);
    fall->layer = player;
    Steps(60);
    EXPECT_LT(fall->transform.Position().y, -1.0f); // fell through
    EXPECT_TRUE(ProbeOf(fall)->log.empty());
    EXPECT_TRUE(ProbeOf(area)->log.empty());

    // Back on: a new falling box on the same layer lands.
    Physics2D::IgnoreLayerCollision(player, paper, false);
    // Starts at y = 2 with its top at 2.5, below the area that begins at 2.75, so it meets only
    // the floor. It comes to rest at 0.5 + 0.5 = 1.
    GameObject* second = Box("second", {2, 2}, {1, 1}, RigidbodyType2D::Dynamic);
    second->layer = player;
    Steps(60);
    EXPECT_NEAR(second->transform.Position().y, 1.0f, 0.02f);
}

// Frames keep coming while the time scale is 0. Half a second of them would drop a running box by
// more than 1, so an unchanged height shows that no physics step was run.
TEST_F(ContactTest, NothingMovesOrReportsWhileTimeIsFrozen) {
    GameObject* area = Box("area", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* box = Box("box", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    Steps(1);
    float y = box->transform.Position().y;
    Time::timeScale = 0;
    for (int i = 0; i < 30; ++i)
        Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(box->transform.Position().y, y);
    // The box is put right on the area. The overlap has to wait for the first step after the
    // pause, and must then be reported as an ordinary enter.
    box->transform.localPosition = {0, 0, 0}; // a move while paused reports nothing yet
    for (int i = 0; i < 5; ++i)
        Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(ProbeOf(area)->log.empty());
    Time::timeScale = 1;
    Steps(1);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:box"), 1);
}

} // namespace

namespace {

// Rebuilding a shape or moving a collider to another body must not look like an exit followed by a
// new enter.
TEST_F(ContactTest, ResizingOrReparentingKeepsAnOverlapGoing) {
    GameObject* area = Box("area", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* piece = Box("piece", {0.5f, 0}, {0.5f, 0.5f});
    GameObject* carrier = Box("carrier", {20, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    Steps(1);
    for (int i = 0; i < 5; ++i) {
        // The first pass sets the scale of 1 again and the last reaches 1.4, so the piece stays
        // inside the area throughout.
        area->transform.localScale = {1 + 0.1f * i, 1}; // a scale tween on the check area
        Steps(1);
    }
    piece->SetParent(carrier); // keeps its world position, now rides on the carrier's body
    Steps(1);
    EXPECT_EQ(piece->GetComponent<Collider2D>()->attachedRigidbody(), carrier->GetComponent<Rigidbody2D>());
    EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:piece"), 1);
    // Five stays come from the loop and one from the step after the change of parent.
    EXPECT_EQ(ProbeOf(area)->Count("TriggerStay:piece"), 6);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:piece"), 0);
    carrier->transform.localPosition = {40, 0, 0};
    Steps(1);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:piece"), 1);
    // The piece kept its world x of 0.5 when it was attached at 20, which is an offset of -19.5.
    // With the carrier at 40 that gives 20.5.
    EXPECT_NEAR(piece->GetComponent<Collider2D>()->bounds().center.x, 20.5f, 1e-4);
}

} // namespace

namespace {

// Neither object is dynamic, so by default the pair makes no contact. The flag on the player's
// body switches such contacts on.
TEST_F(ContactTest, FullKinematicContactsReportWallsAKinematicPieceIsMovedAgainst) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        Fresh();
        GameObject* wall = Box("wall", {2, 0}, {1, 4}); // left face at x = 1.5
        GameObject* player = Box("player", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
        player->GetComponent<Rigidbody2D>()->SetUseFullKinematicContacts(full);
        Steps(1);
        // The player's right face comes to 1.495, which leaves a gap of 0.005 to the wall. The
        // contact is therefore found through Box2D's skin and not through a real overlap.
        player->transform.localPosition = {0.995f, 0, 0}; // slid flush against the wall
        Steps(2);
        Collider2D *pc = player->GetComponent<Collider2D>(), *wc = wall->GetComponent<Collider2D>();
        EXPECT_EQ(pc->IsTouching(wc), full);
        if (!full) {
            EXPECT_TRUE(ProbeOf(player)->log.empty());
            continue;
        }
        // The first of the two steps gives the enter and the second the stay.
        EXPECT_EQ(ProbeOf(player)->log,
                  (std::vector<std::string>{"CollisionEnter:wall", "CollisionStay:wall"}));
        ASSERT_EQ(ProbeOf(player)->collisions.size(), 1u);
        const Collision2D& c = ProbeOf(player)->collisions[0];
        ASSERT_EQ(c.contactCount(), 2);
        EXPECT_NEAR(c.contacts[0].normal.x, -1, 1e-4); // from the wall back towards the player
        EXPECT_NEAR(c.contacts[0].point.x, 1.5f, 0.02f);
        EXPECT_EQ(player->transform.Position().x, 0.995f); // nothing pushes a kinematic piece
        player->transform.localPosition = {0, 0, 0};
        Steps(1);
        EXPECT_EQ(ProbeOf(wall)->Count("CollisionExit:player"), 1);
    }
}

} // namespace

namespace {

// A pair is a trigger pair as long as one of its colliders is a trigger. Changing the flag on one
// side may therefore keep the overlap or turn it into a solid contact, depending on the other
// side.
TEST_F(ContactTest, SwitchingTheTriggerFlagChangesTheKindOfContact) {
    GameObject* lens = Box("lens", {0, 3}, {2, 2}, RigidbodyType2D::Kinematic, true);
    GameObject* hidden = Box("PointCheckOverlap", {0, 3}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic, true);
    GameObject* ground = Box("ground", {0, -1}, {10, 1});
    Steps(2);
    ASSERT_EQ(ProbeOf(lens)->Count("TriggerEnter:PointCheckOverlap"), 1);
    // Found: it becomes a solid falling body; the lens is still a trigger, so the overlap goes on.
    hidden->GetComponent<Collider2D>()->SetTrigger(false);
    hidden->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_EQ(ProbeOf(lens)->Count("TriggerExit:PointCheckOverlap"), 0);
    // One stay is from the second step at the start and one from this step. The change of body
    // type in between added no exit and no second enter.
    EXPECT_EQ(ProbeOf(lens)->Count("TriggerStay:PointCheckOverlap"), 2);
    Steps(60);
    EXPECT_EQ(ProbeOf(lens)->Count("TriggerExit:PointCheckOverlap"), 1);
    EXPECT_EQ(ProbeOf(ground)->Count("CollisionEnter:PointCheckOverlap"), 1);
    // The ground's top is at -0.5 and half the object's height is 0.25.
    EXPECT_NEAR(hidden->transform.Position().y, -0.25f, 0.02f);

    // The floor turns into a trigger: the contact ends, an overlap starts and the body falls through.
    hidden->GetComponent<Rigidbody2D>()->Sleep(); // at rest, as it would be soon
    // The body sleeps at this point, so changing the flag on the ground has to wake it, or it
    // would hang in the air.
    ground->GetComponent<Collider2D>()->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(ProbeOf(ground)->Count("CollisionExit:PointCheckOverlap"), 1);
    Steps(30);
    EXPECT_EQ(ProbeOf(ground)->Count("TriggerEnter:PointCheckOverlap"), 1);
    EXPECT_EQ(ProbeOf(ground)->Count("TriggerExit:PointCheckOverlap"), 1);
    // The ground reaches down to -1.5, so the body has passed all the way through, in line with
    // the enter and the exit counted above.
    EXPECT_LT(hidden->transform.Position().y, -1.5f);
}

} // namespace

// RefreshTriggers() brings the pairs of one object up to date between two steps. It has to share
// its record of pairs with the step, or an enter or exit would be reported twice.
TEST_F(ContactTest, RefreshingOneObjectsTriggersReportsOnlyItsChangesAtOnce) {
    GameObject* area = Box("PointCheckOverlap", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* piece = Box("piece", {5, 0}, {1, 1}, std::nullopt, false);
    GameObject* other = Box("other", {0.5f, 0.5f}, {1, 1}, std::nullopt, false);
    Steps(2);
    // The other object overlaps the area from the start and has logged an enter and a stay by now.
    // Clearing makes any report caused by the refreshes visible.
    ProbeOf(area)->log.clear();
    ProbeOf(other)->log.clear();

    // Moved by code between steps: the refresh sees it there before any step runs.
    piece->transform.localPosition = {0.5f, 0, 0};
    PhysicsWorld2D::Get().RefreshTriggers(piece);
    EXPECT_EQ(ProbeOf(piece)->log, (std::vector<std::string>{"TriggerEnter:PointCheckOverlap"}));
    EXPECT_TRUE(PhysicsWorld2D::Get().IsTouching(area->GetComponent<Collider2D>(),
                                                 piece->GetComponent<Collider2D>()));
    // The pair is known now: the next step goes on with a stay, not a second enter.
    Steps(1);
    EXPECT_EQ(ProbeOf(piece)->log,
              (std::vector<std::string>{"TriggerEnter:PointCheckOverlap", "TriggerStay:PointCheckOverlap"}));
    piece->transform.localPosition = {5, 0, 0};
    PhysicsWorld2D::Get().RefreshTriggers(piece);
    EXPECT_EQ(ProbeOf(piece)->log.back(), "TriggerExit:PointCheckOverlap");
    // The object that did not move heard nothing from the refreshes, only from the step.
    EXPECT_EQ(ProbeOf(other)->log, (std::vector<std::string>{"TriggerStay:PointCheckOverlap"}));
    // The refresh has already reported the exit, so this step must not add another. The final
    // counts check that for both sides.
    Steps(1);
    EXPECT_EQ(ProbeOf(piece)->Count("TriggerExit:PointCheckOverlap"), 1);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerEnter:piece"), 1);
    EXPECT_EQ(ProbeOf(area)->Count("TriggerExit:piece"), 1);
}
