#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2DRaycaster.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
struct b2AABB;
struct b2WorldManifold;

namespace eng {

class GameObject;
class Rigidbody2D;

/// The Box2D world of the scene and the bookkeeping around it.
///
/// Each fixed step (Engine::Phase::FixedStep, after FixedUpdate): pending colliders are attached,
/// bodies and static colliders moved by game code follow their transforms, the world is solved,
/// transforms follow the bodies, then solid contacts and trigger overlaps are compared with the
/// step before and reported. Reports are delivered after Box2D has returned, so callbacks may
/// change bodies, disable colliders or destroy objects.
///
/// Report rules:
///  - Solid contacts come from Box2D (one side dynamic), and from us for kinematic bodies that ask
///    for full kinematic contacts: enter on the first step the shapes touch, stay on each later
///    step while they touch and either body is awake, exit when they part. Points are Box2D's
///    manifold (two for flat faces), with its small collision skin.
///  - Trigger overlaps are computed here for every pair of colliders on different bodies where at
///    least one is a trigger, whatever the body types (kinematic-static, kinematic-kinematic and
///    body-less colliders moved by code included): enter, stay on every step, exit.
///  - Shapes that only touch (distance zero, within 1e-4 world units) overlap.
///  - Disabling a collider, deactivating or destroying its object, removing its body or setting
///    it not simulated reports the exits of all its contacts and overlaps at the next report point
///    (the end of the current report batch, or the next fixed step).
///  - Reports go to every component of the collider's object and of its body's object when that is
///    another one, whether or not the component is enabled (a drag piece locked by disabling its
///    component still hears its contacts); inactive or destroyed objects get none, and neither do
///    the physics components themselves. Within a step, exits of colliders taken out since the
///    step before come first, then solid contacts, then triggers, each in collider creation order.
///  - The layer collision matrix applies to solid contacts and to triggers.
class PhysicsWorld2D {
public:
    static PhysicsWorld2D& Get();
    /// False once the world has been torn down at program exit.
    static bool Alive();

    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;
    ~PhysicsWorld2D();

    /// World units per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Queries first bring bodies up to date with transforms moved by code.
    bool autoSyncTransforms = true;

    /// One fixed step of `dt` seconds with its reports. Does nothing for dt <= 0.
    void Step(float dt);
    /// Attaches waiting colliders and moves bodies to transforms changed by code.
    void SyncTransforms();
    /// Brings the trigger overlaps of the colliders on `obj` and its children up to where they
    /// lie now, between fixed steps, and reports the changes at once (enter, exit, and a stay for
    /// those that go on). A piece moved by the finger after this frame's step is judged where it
    /// lies when the finger lifts, not where the step saw it. Other pairs are left untouched.
    void RefreshTriggers(const GameObject* obj);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Layers that `layer` collides with, one bit each.
    unsigned GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, unsigned mask);
    bool LayersCollide(int layerA, int layerB) const;

    /// Default gravity and matrix, no pending reports (tests and scene restarts). Whenever every
    /// body is gone the Box2D world is made anew before the next one arrives, so a level played
    /// again runs exactly as the first time.
    void Reset();

    Physics2DRaycaster& Raycaster() { return raycaster_; }

    /// Statistics for tests, tools and benchmarks.
    int BodyCount() const;
    int TouchingPairCount() const { return static_cast<int>(touching_.size()); }
    int TriggerPairCount() const { return static_cast<int>(triggers_.size()); }
    /// Whether the last step found the two colliders in solid contact or trigger overlap.
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;

    // ---- for the physics layer itself ----
    void QueueAttach(Collider2D* c);
    void ColliderDisabled(Collider2D* c);
    void BodyEnabled(Rigidbody2D* rb);
    void BodyDisabled(Rigidbody2D* rb);
    /// Applies a body-type change (mass and contacts follow).
    void BodyTypeChanged(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    /// Wakes dynamic bodies near the collider's fixtures from index `from` on.
    void WakeTouching(Collider2D* c, size_t from = 0);
    b2World& B2World() { return *world_; }
    /// Visits fixtures whose tree box overlaps `box`; return false to stop.
    void QueryFixtures(const b2AABB& box, const std::function<bool(b2Fixture*)>& visit);
    /// Flushes attaches and, with autoSyncTransforms, transform moves (before every query).
    void PrepareQuery();

private:
    PhysicsWorld2D();

    struct Holder {
        GameObject* owner = nullptr;
        b2Body* body = nullptr;
        int count = 0;
        Vec2 pos;
        float rot = 0;
    };
    struct Pair {
        std::shared_ptr<Collider2D> a, b;   ///< a has the lower id
        std::vector<ContactPoint2D> points; ///< as seen by a
        Vec2 relVel;                        ///< b relative to a
        bool awake = true;
    };
    enum class Kind { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Report {
        Kind kind;
        std::shared_ptr<Collider2D> a, b;
        std::shared_ptr<GameObject> ao, bo, arbo, brbo; ///< kept alive for the call
        std::vector<ContactPoint2D> points;
        Vec2 relVel;
    };
    using PairMap = std::map<uint64_t, Pair>;
    static uint64_t Key(const Collider2D* a, const Collider2D* b);

    void Attach(Collider2D* c);
    enum class Pairs { ReportExits, Keep };
    /// Takes the collider off its body. Keep leaves its contacts on record for a collider that is
    /// only moving to another body, so no exit and enter are reported for it.
    /// With bodyGoing the body is about to be destroyed whole, which frees the fixtures at once.
    void Detach(Collider2D* c, Pairs pairs, bool bodyGoing = false);
    void Build(Collider2D* c);
    void DestroyFixtures(Collider2D* c, size_t from);
    void FlushAttaches();
    void StartOverIfEmpty();
    void SyncBodies();
    void WriteBack();
    void ScanContacts();
    void AddContact(PairMap& now, Collider2D* ca, Collider2D* cb, const b2WorldManifold& wm, int points);
    void ScanKinematicContacts(PairMap& now);
    /// With `only`, the pairs touching a collider on that object (or its children) are recomputed
    /// and the others kept as they are.
    void ComputeTriggers(const GameObject* only = nullptr);
    void QueueReport(Kind k, const Pair& p);
    void Dispatch();
    class Receivers;
    void Deliver(const Report& r, Receivers& receivers);
    /// Nearest enabled body of the object or its parents; memoised for one object at a time, reset
    /// (bodyForObj_ = null) at the start of each batch since bodies may come and go between them.
    Rigidbody2D* BodyFor(GameObject* o);

    std::unique_ptr<b2World> world_;
    class Filter;
    class Listener;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Listener> listener_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_; ///< attached
    std::vector<Collider2D*> pending_;
    std::unordered_map<GameObject*, Holder> holders_;
    std::vector<Holder*> holderOrder_; ///< creation order, so runs repeat whatever the addresses
    PairMap touching_, triggers_;
    std::unordered_map<uint64_t, Vec2> impactVelocity_; ///< filled by the listener during a step
    std::vector<Report> reports_;
    std::array<unsigned, 32> matrix_;
    Physics2DRaycaster raycaster_;
    GameObject* bodyForObj_ = nullptr;
    Rigidbody2D* bodyForRb_ = nullptr;
    int hookId_ = 0;
    bool dispatching_ = false;
    bool used_ = false; ///< bodies were made since the Box2D world was last made
    /// Consecutive attached colliders of one object, in step with it at the last sync: its pose,
    /// parent and layer, and its body's pose, as they were then.
    struct Run {
        size_t first = 0, count = 0;
        const GameObject* object = nullptr;
        const GameObject* parent = nullptr;
        int layer = 0;
        const b2Body* body = nullptr;
        Mat3 world;
        Vec2 bodyPosition;
        float bodyAngle = 0;
    };
    std::vector<Run> runs_;
    size_t runsSize_ = 0;       ///< colliders there were when runs_ was made
    uint64_t removals_ = 0;     ///< detaches so far
    uint64_t runsRemovals_ = 0; ///< detaches then
};

} // namespace eng
