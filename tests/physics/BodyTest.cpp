/*
 * Checks how a Rigidbody2D and its colliders behave over fixed steps of 0.02 s: velocity from
 * forces, sleep, frozen axes, body types, shape edits and teardown. A test builds its objects,
 * advances the world with Steps(n) and then reads the body, the transform or a point query back.
 * Tests that loop over cases call Fresh() at the top of each pass, so nothing from the pass before
 * can touch the new objects. A body is made at the next step, so whether a Steps() call comes
 * before or after a change is part of what is tested. Point queries have to see shape and
 * transform edits without a step in between.
 */
#include "PhysicsTestUtil.h"

#include "engine/core/Template.h"

using namespace eng;

namespace {

class BodyTest : public PhysicsTest {
protected:
    // Gravity and drag are both turned off, so any velocity the body ends up with comes from what
    // the test itself applied. The box is 1 by 1, centred on pos.
    static Rigidbody2D* Floating(const std::string& name, Vec2 pos, float mass = 1) {
        GameObject* o = Box(name, pos, {1, 1}, RigidbodyType2D::Dynamic);
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        rb->SetLinearDrag(0);
        return rb;
    }
};

TEST_F(BodyTest, ForcesChangeVelocityByMass) {
    struct Case {
        ForceMode2D mode;
        float mass;
        Vec2 force;
        Vec2 expected; // velocity after one step
    };
    // An impulse is divided by the mass at once: 4 / 2 = 2 and 1 / 0.5 = 2. A force is also
    // multiplied by the step: 100 / 4 * 0.02 = 0.5.
    const Case cases[] = {
        {ForceMode2D::Impulse, 2, {4, 0}, {2, 0}},
        {ForceMode2D::Impulse, 0.5f, {0, 1}, {0, 2}},
        {ForceMode2D::Force, 1, {-20, 30}, {-0.4f, 0.6f}}, // F / m * 0.02 s
        {ForceMode2D::Force, 4, {100, 0}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        Fresh();
        Rigidbody2D* rb = Floating("b", {0, 0}, c.mass);
        // This step makes the body first, so the push lands on one that is already simulated. The
        // next test covers a push given earlier than that.
        Steps(1);
        rb->AddForce(c.force, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4);
        Steps(1); // a continuous force lasts one step only
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4);
    }
}

// The false pass pushes a body that has never been stepped. The true pass pushes one that was
// stepped, hidden for a step and shown again just before.
TEST_F(BodyTest, AnImpulseGivenBeforeTheBodyIsSimulatedIsItsStartingVelocity) {
    // A pooled bullet is shown and fired in the same frame: its body is made at the next step.
    for (bool shownAgain : {false, true}) {
        SCOPED_TRACE(shownAgain);
        Fresh();
        Rigidbody2D* rb = Floating("bullet", {0, 0}, 0.5f);
        if (shownAgain) {
            Steps(1);
            rb->gameObject->SetActive(false);
            Steps(1);
            rb->gameObject->SetActive(true);
        }
        // Zeroing the velocity first leaves the impulse as its only source: 1 / 0.5 = 2 along x
        // and 0.5 / 0.5 = 1 along y.
        rb->SetVelocity({0, 0});
        rb->AddForce({1, 0.5f}, ForceMode2D::Impulse);
        // Read before any step has run, so the velocity has to be right while the impulse is still
        // waiting for its body.
        EXPECT_NEAR(rb->velocity().x, 2, 1e-4);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, 2, 1e-4);
        EXPECT_NEAR(rb->velocity().y, 1, 1e-4);
        // One step at speed 2 covers 2 * 0.02 = 0.04, so the body already moves in the step that
        // makes it.
        EXPECT_GT(rb->position().x, 0.03f);
    }
}

TEST_F(BodyTest, GravityScaleSleepAndWake) {
    Rigidbody2D* rb = Floating("b", {0, 0});
    Steps(10);
    EXPECT_EQ(rb->transform().Position().y, 0);
    // Gravity is turned on before the body is put to sleep. The unchanged height below is then due
    // to sleep and not to missing gravity.
    rb->SetGravityScale(1);
    rb->Sleep();
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->transform().Position().y, 0);
    rb->WakeUp();
    // Ten steps reach 9.81 * 0.2 = 1.962 in speed. Adding up the moves step by step gives a drop
    // of about 0.216, while the closed formula gives 0.196, hence the tolerance of 0.03 on the
    // position.
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    // Free fall over 0.2 s, semi-implicit: the first step already moves.
    EXPECT_NEAR(rb->transform().Position().y, -0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 1e-3);
}

// The pusher's right face starts at 0.5 and the crate's left face at 0.7. A move to 0.6 would put
// the pusher's face at 1.1, well inside the crate, so a plain teleport would leave them
// overlapping.
TEST_F(BodyTest, KinematicMovePositionSweepsAndLandsOnTarget) {
    GameObject* pusher = Box("pusher", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Rigidbody2D* crate = Floating("crate", {1.2f, 0});
    auto* rb = pusher->GetComponent<Rigidbody2D>();
    Steps(1);
    rb->MovePosition({0.6f, 0});
    Steps(1);
    EXPECT_NEAR(pusher->transform.Position().x, 0.6f, 1e-5);
    // The speed needed to cover 0.6 in one step must not stay on the body, or it would drift on
    // past its target.
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    EXPECT_GT(crate->velocity().x, 0.5f); // shoved, not overlapped
}

TEST_F(BodyTest, BodyTypeChangesKeepTheMassAndFreezeRotationHolds) {
    GameObject* o = Box("line", {0, 0}, {2, 0.2f}, RigidbodyType2D::Kinematic);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // The mass is set while the body is kinematic and has to survive the change to dynamic. The
    // impulse below reads it back as 30 / 3 = 10.
    rb->SetMass(3);
    Steps(5);
    EXPECT_EQ(o->transform.Position().y, 0); // kinematic: gravity does nothing
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->SetFreezeRotation(true);
    rb->AddForce({0, 30}, ForceMode2D::Impulse);
    rb->AddTorque(50, ForceMode2D::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 10 - 9.81f * 0.02f, 1e-3); // 30 / 3 minus one step of gravity
    EXPECT_EQ(o->transform.Rotation(), 0);
    // Releasing the rotation shows that the zero angle above came from the freeze. A much smaller
    // torque than the 50 before is enough to turn the box now.
    rb->SetFreezeRotation(false);
    rb->AddTorque(1, ForceMode2D::Impulse);
    Steps(1);
    EXPECT_NE(o->transform.Rotation(), 0);
}

// Freezing x alone must leave y and the rotation free. Under the pull of a 20 degree slope, x is
// compared exactly with 0, so no drift at all is accepted.
TEST_F(BodyTest, FrozenAxesHoldWhileTheOthersMove) {
    Box("ramp", {0, -1}, {10, 1})->transform.localRotation = -20;
    Rigidbody2D* rb = Box("slider", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic)->GetComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    EXPECT_FALSE(rb->freezeRotation());
    Steps(60);
    EXPECT_EQ(rb->transform().Position().x, 0); // slid nowhere along x, only down onto the ramp
    // The slider starts at y = 1, so a centre below 0.6 proves that the free axis let it drop.
    EXPECT_LT(rb->transform().Position().y, 0.6f);
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    EXPECT_TRUE(rb->freezeRotation());
    // Woken on purpose, so that it is the constraints and not sleep that hold the body against the
    // impulse.
    rb->WakeUp();
    rb->AddForce({50, 50}, ForceMode2D::Impulse);
    Vec3 before = rb->transform().Position();
    Steps(5);
    EXPECT_EQ(rb->transform().Position(), before);
}

// No step is run here, so each query has to notice the changed transform by itself. With scale 2
// along x the radius of 0.5 reaches to 1, which puts 0.99 inside and 1.01 outside.
TEST_F(BodyTest, ScaleAppliesToShapesAndTracksChanges) {
    GameObject* o = GameObject::New("disc");
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    o->transform.localScale = {2, 1};
    EXPECT_TRUE(circle->OverlapPoint({0.99f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({1.01f, 0}));
    o->transform.localScale = {1, 1}; // a scale tween
    EXPECT_FALSE(circle->OverlapPoint({0.6f, 0}));
    o->transform.localPosition = {3, 0, 0}; // moved by code, no body
    EXPECT_TRUE(Physics2D::OverlapPoint({3.4f, 0}) == circle);
}

// Grows a line by one point per step, with a disc at every point, while the body is kinematic and
// so hangs still. The 40 points make 39 edges. Turning the body dynamic then has to drop all of
// the shapes as one.
TEST_F(BodyTest, DrawnLineGrowsThenFallsOntoTheFloor) {
    Box("floor", {0, -3}, {20, 1});
    GameObject* line = GameObject::New("Line(Clone)");
    auto* rb = line->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.1f);
    std::vector<Vec2> pts;
    for (int i = 0; i < 40; ++i) {
        Vec2 p{-2 + i * 0.1f, 0};
        pts.push_back(p);
        auto* joint = line->AddComponent<CircleCollider2D>();
        joint->SetOffset(p);
        joint->SetRadius(0.1f);
        edge->SetPoints(pts);
        Steps(1);
    }
    EXPECT_EQ(edge->edgeCount(), 39);
    EXPECT_EQ(line->transform.Position().y, 0);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0.09f})); // inside the rounded edge
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0.11f}));
    rb->SetMass(2);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // The fall of 2.4 takes about 0.7 s. 120 steps are 2.4 s, which leaves time to settle. The
    // floor's top is at -2.5 and the line's radius of 0.1 holds its centre above that.
    Steps(120);
    EXPECT_NEAR(line->transform.Position().y, -2.5f + 0.1f, 0.05f); // lying on the floor
}

TEST_F(BodyTest, AnEdgeGrownPointByPointIsTheEdgeSetWhole) {
    // One grown point by point with queries between (each builds what was added), one set whole;
    // a repeated point welds away in both.
    GameObject* grown = GameObject::New("grown");
    grown->transform.localPosition = {0, 2, 0};
    auto* a = grown->AddComponent<EdgeCollider2D>();
    a->SetEdgeRadius(0.05f);
    GameObject* whole = GameObject::New("whole");
    whole->transform.localPosition = {0, -2, 0};
    auto* b = whole->AddComponent<EdgeCollider2D>();
    b->SetEdgeRadius(0.05f);
    std::vector<Vec2> pts{{-2, 0}, {-1.5f, 0.5f}};
    a->SetPoints(pts);
    Steps(1);
    // The point (-1, 0) comes twice in a row, to give the incremental path a segment of zero
    // length.
    for (Vec2 p : {Vec2{-1, 0}, Vec2{-1, 0}, Vec2{0, 0.5f}, Vec2{1, 0}, Vec2{1.5f, 0.5f}}) {
        pts.push_back(p);
        a->AddPoint(p);
        // The queried spot is far from both lines. The call is there only to force a build after
        // each added point.
        Physics2D::OverlapPoint({5, 5});
    }
    b->SetPoints(pts);
    Steps(1);
    // The repeated point still counts here, 2 + 5 = 7, although it adds nothing to the shape.
    EXPECT_EQ(a->pointCount(), 7);
    // Samples a grid around the zigzag, whose heights run from 0 to 0.5 with a radius of 0.05. The
    // two edges lie at y = 2 and y = -2, so the same local point is asked of each and the answers
    // must match.
    for (float x = -2; x <= 1.5f; x += 0.125f)
        for (float y = -0.2f; y <= 0.7f; y += 0.05f) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            EXPECT_EQ(Physics2D::OverlapPoint({x, y + 2}) == a, Physics2D::OverlapPoint({x, y - 2}) == b);
        }
    // Set whole again after growing: the new list replaces the old one.
    a->SetPoints({{-2, 0}, {2, 0}});
    // The added point has to continue from the end of the new list, making a vertical segment at x
    // = 2. The point (0, 2.5) checked below was a peak of the old zigzag and must be empty now.
    a->AddPoint({2, 1});
    Steps(1);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 2}) == a);
    EXPECT_TRUE(Physics2D::OverlapPoint({2, 2.5f}) == a);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 2.5f}) == a);
}

// The first two points lie in the arms of the L. (1.5, 1.5) lies in the cut-out corner, on the
// line from (2, 1) to (1, 2) that a convex hull would close it with.
TEST_F(BodyTest, ConcavePolygonKeepsItsNotch) {
    GameObject* o = GameObject::New("L");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    // Degenerate outlines make no shape rather than a crash.
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    // The point lies right on the three collinear points, so even a hit on the outline itself
    // would show up here.
    EXPECT_FALSE(poly->OverlapPoint({1, 0}));
}

TEST_F(BodyTest, TemplatesSetBodiesAndColliders) {
    auto t = Template::Parse(R"({"name": "Level", "children": [
        {"name": "piece", "position": [3, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2.5},
            {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "isTrigger": true},
            {"type": "CircleCollider2D", "radius": 0.25, "bounciness": 0.8},
            {"type": "EdgeCollider2D", "points": [[0, 0], [1, 1]], "edgeRadius": 0.1},
            {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]}]})",
                             "test.json");
    ASSERT_TRUE(t);
    GameObject* root = t->Instantiate();
    GameObject* piece = root->FindChild("piece");
    auto* rb = piece->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 2.5f);
    auto* box = piece->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    // The piece's x of 3 plus the offset of 0.5 puts the centre at 3.5, and half the width of 2
    // gives 2.5 to 4.5.
    EXPECT_EQ(box->bounds(), Bounds::FromMinMax({2.5f, -0.5f}, {4.5f, 0.5f}));
    EXPECT_EQ(piece->GetComponent<CircleCollider2D>()->bounciness(), 0.8f);
    EXPECT_EQ(piece->GetComponent<EdgeCollider2D>()->edgeRadius(), 0.1f);
    Steps(1);
    // The trigger counts as attached like the solid colliders do.
    EXPECT_EQ(rb->attachedColliders().size(), 4u);
}

} // namespace

namespace {

// A sleeping body has to notice a collider that was moved through its transform, whether or not
// that collider has a Rigidbody2D.
TEST_F(BodyTest, PiecesMovedByCodeWakeSleepingBodies) {
    struct Case {
        const char* name;
        std::optional<RigidbodyType2D> pusherBody;
    };
    const Case cases[] = {{"kinematic pusher", RigidbodyType2D::Kinematic},
                          {"body-less pusher", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Box("floor", {0, -1}, {20, 1});
        GameObject* dog = Box("dog", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
        GameObject* pusher = Box("pusher", {-5, 0}, {1, 1}, c.pusherBody);
        auto* rb = dog->GetComponent<Rigidbody2D>();
        rb->Sleep();
        Steps(2);
        // If the dog were awake already, the check after the push would prove nothing.
        ASSERT_TRUE(rb->IsSleeping());
        // The pusher's right face lands at -0.2 and the dog's left face is at -0.5. The overlap of
        // 0.3 has to push the dog towards positive x.
        pusher->transform.localPosition = {-0.7f, 0, 0}; // dragged into the dog
        Steps(2);
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_GT(dog->transform.Position().x, 0.01f);
    }
}

} // namespace

namespace {

TEST_F(BodyTest, NonFiniteInputIsRefusedAndTheWorldCarriesOn) {
    const float nan = std::nanf("");
    Box("floor", {0, -1}, {20, 1});
    Rigidbody2D* rb = Box("box", {0, 0.01f}, {1, 1}, RigidbodyType2D::Dynamic)->GetComponent<Rigidbody2D>();
    GameObject* post = Box("post", {3, 0}, {1, 1});
    Steps(1);
    rb->SetVelocity({nan, 0});
    rb->AddForce({0, std::numeric_limits<float>::infinity()});
    rb->MovePosition({nan, nan});
    rb->SetMass(nan);
    // One error for each of the four refused calls. The count is read before the post is broken,
    // so it covers the body's setters alone.
    EXPECT_EQ(Log::Errors().size(), 4u);
    post->transform.localPosition = {nan, 0, 0}; // broken by game code
    Steps(30);
    EXPECT_TRUE(std::isfinite(rb->transform().Position().y));
    // The floor's top is at -0.5, so a box of height 1 rests with its centre at 0. One bad value
    // let into the world would spoil this.
    EXPECT_NEAR(rb->transform().Position().y, 0, 0.02f);
    EXPECT_EQ(rb->mass(), 1);
    EXPECT_TRUE(Physics2D::OverlapPoint({3, 0})); // the post stays where it last was
    // These errors are expected, so they are cleared before the test ends.
    Log::ClearErrors();
}

} // namespace

namespace {

/// Looks for colliders at a point while its object is being taken down.
class LookOnDisable : public Component {
public:
    Vec2 at;
    // Starts at -1 so that a callback that never came can't pass for one that found nothing.
    int found = -1;
    void OnDisable() override { found = static_cast<int>(Physics2D::OverlapPointAll(at).size()); }
};

// Destroys a line of 600 touching discs and an edge, with the body added before all the colliders
// or after them. Teardown must give the same result in both orders.
TEST_F(BodyTest, ALongDynamicLineGoesAwayWholeWhateverTheComponentOrder) {
    for (bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst);
        Fresh();
        GameObject* floor = Box("floor", {0, -3}, {40, 1});
        GameObject* line = GameObject::New("Line(Clone)");
        if (bodyFirst)
            line->AddComponent<Rigidbody2D>();
        auto* edge = line->AddComponent<EdgeCollider2D>();
        std::vector<Vec2> pts;
        for (int i = 0; i < 600; ++i) {
            // The discs are 0.05 apart with a radius of 0.1, and their centres lie 0.1 above the
            // floor's top at -2.5. Each one therefore touches the floor from the start.
            pts.push_back({-15 + i * 0.05f, -2.4f});
            auto* disc = line->AddComponent<CircleCollider2D>();
            disc->SetOffset(pts.back());
            disc->SetRadius(0.1f);
        }
        edge->SetPoints(pts);
        auto* look = line->AddComponent<LookOnDisable>();
        // This is the centre of disc 300 and a point on the edge, so a shape left in the world
        // during the teardown would be found here.
        look->at = {0, -2.4f};
        auto keep = look->SharedSelf(); // read after the line is gone
        if (!bodyFirst)
            line->AddComponent<Rigidbody2D>();
        Steps(3);
        ASSERT_EQ(ProbeOf(floor)->Count("CollisionEnter:Line(Clone)"),
                  600); // each disc; the edge rides on them
        Destroy(line);
        Steps(2);
        EXPECT_EQ(look->found, 0); // nothing of the line is found while it goes
        EXPECT_EQ(ProbeOf(floor)->Count("CollisionExit:Line(Clone)"), 600);
        // The world's own totals are checked as well, since a leftover pair or body need not show
        // in the probe's log. The floor counts as a body although it has no Rigidbody2D.
        EXPECT_EQ(PhysicsWorld2D::Get().TouchingPairCount(), 0);
        EXPECT_EQ(PhysicsWorld2D::Get().BodyCount(), 1); // the floor's
    }
}

} // namespace

namespace {

// The simulation must not depend on where objects lie in memory. The pile mixes turned boxes and
// discs in 6 columns and 5 rows, so that many contacts are solved together and a change in their
// order would show in the result.
TEST_F(BodyTest, APileFallsTheSameWayEveryTime) {
    auto run = [this] {
        Fresh();
        Box("floor", {0, -4}, {12, 1});
        std::vector<GameObject*> pile;
        for (int i = 0; i < 30; ++i) {
            GameObject* o = GameObject::New("p");
            // For i = 7 this gives column 1 and row 1, so x = -1.2 and y = -1.1.
            o->transform.localPosition = {-2 + (i % 6) * 0.8f, -2 + (i / 6) * 0.9f, 0};
            o->transform.localRotation = i * 7.0f;
            o->AddComponent<Rigidbody2D>();
            if (i % 2)
                o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.5f});
            else
                o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
            pile.push_back(o);
        }
        Steps(90);
        std::vector<float> out;
        for (GameObject* o : pile)
            out.insert(out.end(),
                       {o->transform.Position().x, o->transform.Position().y, o->transform.Rotation()});
        return out;
    };
    auto first = run();
    std::vector<std::unique_ptr<int[]>> junk; // other addresses the second time
    for (int i = 0; i < 100; ++i)
        junk.emplace_back(new int[i + 1]);
    // Compares all 90 floats exactly, without a tolerance, because even a tiny difference would
    // mean that the steps were done in another order.
    EXPECT_EQ(run(), first);
}

} // namespace
