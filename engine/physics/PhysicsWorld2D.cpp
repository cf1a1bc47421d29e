/*
 * Keeps a Box2D world in step with the engine's objects and reports collisions and triggers to
 * their components. Colliders wait in a queue until a flush puts them on the nearest Rigidbody2D's
 * b2Body, or on a static holder body shared by the object's colliders. A step pushes transforms
 * into Box2D, runs it, writes poses back, compares the pairs touching now with those of the scan
 * before, and only then calls game code. Queries and trigger refreshes reuse the same sync. Box2D
 * allows no changes while it steps, so syncing, flushing and body changes test IsLocked first.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeGeometry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// A plain bool needs no destructor, so Alive can still read it after the static world has been
// destroyed.
bool g_tornDown = false;
const Vec2 kDefaultGravity{0, -9.81f};

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}
// Null means the collider has left while its fixture waits to die with the body (see Detach), so
// callers have to check for it.
Collider2D* Col(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
template <class T> std::shared_ptr<T> Shared(T* c) {
    return c ? std::static_pointer_cast<T>(c->SharedSelf()) : nullptr;
}
std::shared_ptr<GameObject> SharedObj(GameObject* o) {
    return o ? o->SharedSelf() : nullptr;
}
// The tolerance keeps rounding in the matrix product from rebuilding shapes: entries 1.0 and
// 1.000005 count as equal, 1.0 and 1.0001 do not. A NaN entry fails its comparison, so the answer
// is false.
bool Near(const Mat3& x, const Mat3& y) {
    const float e = 1e-5f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}
bool Finite(Vec2 p, float r) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r);
}
/// A pose game code broke (NaN, infinity) is not handed to Box2D; the body keeps its last one.
bool SanePose(Vec2 p, float r) {
    if (Finite(p, r))
        return true;
    // Told once per run, since a broken pose would otherwise be logged again at each sync.
    static bool told = false;
    if (!told)
        Log::Error("physics: an object with a body or collider has a non-finite position or rotation");
    told = true;
    return false;
}
// The x axis goes first, then the y axis, then the origin: a quarter turn at (2, 3) gives {0, 1,
// -1, 0, 2, 3}.
Mat3 PoseMatrix(const b2Transform& xf) {
    return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y};
}
} // namespace

/// The components of each object that may handle reports, gathered once per report batch: a drawn
/// line carries a disc collider per point, and asking each of them about every report of the line
/// would cost the square of its length. Physics components themselves handle no reports.
class PhysicsWorld2D::Receivers {
public:
    const std::vector<std::shared_ptr<Component>>& Of(GameObject* o) {
        // try_emplace leaves an empty list on the first request, so an object without handlers is
        // remembered too and not searched again in this batch.
        auto [it, fresh] = map_.try_emplace(o);
        if (fresh)
            for (auto& c : o->Components())
                if (!dynamic_cast<Collider2D*>(c.get()) && !dynamic_cast<Rigidbody2D*>(c.get()))
                    it->second.push_back(c); // shared: kept alive for the batch
        return it->second;
    }

private:
    std::unordered_map<GameObject*, std::vector<std::shared_ptr<Component>>> map_;
};

// Box2D asks this when the boxes of two fixtures begin to overlap and again after Refilter, so a
// change of layer or matrix has to call Refilter to reach contacts that already exist.
class PhysicsWorld2D::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld2D& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Trigger overlaps are computed by us; Box2D only handles solid pairs.
        if (a->IsSensor() || b->IsSensor())
            return false;
        Collider2D *ca = Col(a), *cb = Col(b);
        // Fixtures of a collider that is leaving along with its body collide with nothing.
        return ca && cb && w_.LayersCollide(ca->layer_, cb->layer_);
    }

private:
    PhysicsWorld2D& w_;
};

// The solver changes velocities later in the step, so the speed at which two bodies met has to be
// read here. AddContact picks it up from impactVelocity_ once the step is over.
class PhysicsWorld2D::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld2D& w) : w_(w) {}
    // Runs inside the step: only notes the impact speed; reports are made after the step.
    void BeginContact(b2Contact* c) override {
        b2Fixture *fa = c->GetFixtureA(), *fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor())
            return;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        b2Vec2 p = c->GetManifold()->pointCount > 0 ? wm.points[0] : fb->GetBody()->GetPosition();
        Vec2 va = V(fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
        Vec2 vb = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
        Collider2D *ca = Col(fa), *cb = Col(fb);
        if (!ca || !cb)
            return;
        // Stored as the velocity of the higher id minus that of the lower, the order Pair uses,
        // because Box2D may pass the fixtures either way round. If id 3 moves at (2, 0) and id 7
        // rests, the entry is (-2, 0).
        w_.impactVelocity_[Key(ca, cb)] = ca->id_ < cb->id_ ? vb - va : va - vb;
    }

private:
    PhysicsWorld2D& w_;
};

// The world is built on the first call, so the step hook and the raycaster are registered only
// once something asks for physics.
PhysicsWorld2D& PhysicsWorld2D::Get() {
    static PhysicsWorld2D world;
    return world;
}

bool PhysicsWorld2D::Alive() {
    return !g_tornDown;
}

PhysicsWorld2D::PhysicsWorld2D() {
    world_ = std::make_unique<b2World>(B2(kDefaultGravity));
    // Box2D keeps raw pointers to the filter and the listener; these members own them, so
    // StartOverIfEmpty can hand the same two to a new world.
    filter_ = std::make_unique<Filter>(*this);
    listener_ = std::make_unique<Listener>(*this);
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(listener_.get());
    matrix_.fill(~0u);
    // The hook captures this, so the destructor has to remove it.
    hookId_ = Engine::Get().AddHook(Engine::Phase::FixedStep, [this] { Step(Time::fixedDeltaTime); });
    EventSystem::Get().AddRaycaster(&raycaster_);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Raised first: letting go of reports and pairs below may release the last reference to a
    // component, and Alive must already answer false while that happens.
    g_tornDown = true;
    Engine::Get().RemoveHook(hookId_);
    EventSystem::Get().RemoveRaycaster(&raycaster_);
    reports_.clear();
    touching_.clear();
    triggers_.clear();
    // Objects that outlive us only forget their Box2D pointers; the world frees the bodies.
    for (Collider2D* c : colliders_) {
        c->attached_ = false;
        c->body_ = nullptr;
        c->fixtures_.clear();
    }
    for (Collider2D* c : pending_)
        c->pending_ = false;
    for (Rigidbody2D* rb : bodies_)
        rb->body_ = nullptr;
}

// The order of the arguments does not matter: ids 3 and 7 give 3 << 32 | 7 both ways. Ids have to
// fit in 32 bits for the keys to stay distinct.
uint64_t PhysicsWorld2D::Key(const Collider2D* a, const Collider2D* b) {
    uint64_t lo = std::min(a->id_, b->id_), hi = std::max(a->id_, b->id_);
    return lo << 32 | hi;
}

Vec2 PhysicsWorld2D::gravity() const {
    return V(world_->GetGravity());
}

void PhysicsWorld2D::SetGravity(Vec2 g) {
    world_->SetGravity(B2(g));
    // Sleeping bodies are left out of the solver, so a resting pile would not notice the new
    // gravity unless it is woken.
    for (Rigidbody2D* rb : bodies_)
        rb->body_->SetAwake(true);
}

int PhysicsWorld2D::BodyCount() const {
    return static_cast<int>(bodies_.size() + holders_.size());
}

// ---- layers ----

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
    // A layer outside 0 to 31 has no row in the matrix and collides with everything.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return true;
    // Row a, bit b: with matrix_[3] at 0xFFFFFFDF bit 5 is clear, so layers 3 and 5 pass through
    // each other.
    return (matrix_[a] >> b) & 1u;
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layer out of range (", a, ", ", b, ")");
        return;
    }
    // Both rows change together to keep the matrix symmetric, since Box2D may ask about two
    // fixtures in either order. Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Only colliders on one of the two layers are affected. Without Refilter, Box2D would keep the
    // contacts it already has.
    for (Collider2D* c : colliders_)
        if (c->layer_ == a || c->layer_ == b)
            for (b2Fixture* f : c->fixtures_)
                f->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

unsigned PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? matrix_[layer] : ~0u;
}

void PhysicsWorld2D::SetLayerCollisionMask(int layer, unsigned mask) {
    if (layer < 0 || layer > 31)
        return;
    // Going through IgnoreLayerCollision also updates the mirrored bits and the existing contacts.
    // A mask of 1 leaves the layer colliding with layer 0 alone.
    for (int other = 0; other < 32; ++other)
        IgnoreLayerCollision(layer, other, !((mask >> other) & 1u));
}

// Restores the default settings and drops queued reports undelivered, but leaves attached
// colliders and bodies in place; the Box2D world is replaced only if it is empty. Refiltering
// comes after the matrix is full again, so pairs ignored before can meet.
void PhysicsWorld2D::Reset() {
    reports_.clear();
    impactVelocity_.clear();
    matrix_.fill(~0u);
    StartOverIfEmpty();
    world_->SetGravity(B2(kDefaultGravity));
    velocityIterations = 8;
    positionIterations = 3;
    autoSyncTransforms = true;
    Physics2D::queriesHitTriggers = true;
    raycaster_.eventMask = ~(1u << 2);
    Physics2DRaycaster::SetScreenToWorld({});
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures_)
            f->Refilter();
}

void PhysicsWorld2D::StartOverIfEmpty() {
    // A b2World frees its bodies when it goes, so it may be replaced only while no body or holder
    // points into it. used_ spares a world that nothing has entered since the last start.
    if (!used_ || !bodies_.empty() || !holders_.empty() || world_->IsLocked())
        return;
    // Box2D's tree and contact order remember past bodies; an empty world starts over, so a level
    // plays the same whatever was played before it.
    Vec2 g = gravity();
    world_ = std::make_unique<b2World>(B2(g));
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(listener_.get());
    used_ = false;
}

// ---- attaching colliders ----

Rigidbody2D* PhysicsWorld2D::BodyFor(GameObject* o) {
    // Colliders come in crowds on one object (a drawn line): remember the answer for the batch.
    if (o == bodyForObj_)
        return bodyForRb_;
    // The remembered answer goes stale when a body is enabled or a parent changes, so
    // FlushAttaches, BodyEnabled and SyncBodies clear bodyForObj_ before a batch.
    bodyForObj_ = o;
    bodyForRb_ = nullptr;
    // The climb starts at the object itself, so the nearest active body wins and a disabled one is
    // passed over. A null result is remembered as well.
    for (; o && !bodyForRb_; o = o->Parent())
        for (auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->IsActiveAndEnabled()) {
                bodyForRb_ = rb;
                break;
            }
    return bodyForRb_;
}

// Attaching waits for FlushAttaches, so a collider can be queued even while Box2D is locked. The
// two flags keep it from being listed twice.
void PhysicsWorld2D::QueueAttach(Collider2D* c) {
    if (c->attached_ || c->pending_)
        return;
    c->pending_ = true;
    pending_.push_back(c);
}

void PhysicsWorld2D::ColliderDisabled(Collider2D* c) {
    if (c->pending_) {
        // The queue holds raw pointers, so a collider that leaves before the flush must be taken
        // out here.
        pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
        c->pending_ = false;
    }
    if (c->attached_)
        Detach(c, Pairs::ReportExits);
}

void PhysicsWorld2D::FlushAttaches() {
    if (pending_.empty() || world_->IsLocked())
        return;
    StartOverIfEmpty();
    used_ = true;
    // Moved out first, so anything queued while attaching lands in a fresh list and not in the one
    // being walked.
    auto list = std::move(pending_);
    pending_.clear();
    bodyForObj_ = nullptr;
    for (Collider2D* c : list) {
        c->pending_ = false;
        // Asked again, because the collider may have become inactive since it was queued.
        if (!c->attached_ && c->IsActiveAndEnabled())
            Attach(c);
    }
}

void PhysicsWorld2D::Attach(Collider2D* c) {
    GameObject* o = c->gameObject;
    Rigidbody2D* rb = BodyFor(o);
    if (rb) {
        if (!rb->body_)
            return; // not simulated: the body takes its colliders when it comes back
        c->body_ = rb->body_;
        c->rb_ = rb;
        c->holder_ = nullptr;
        rb->colliders_.push_back(c);
    } else {
        Holder& h = holders_[o];
        if (!h.body) {
            h.owner = o;
            // holderOrder_ lets SyncBodies walk the holders in the order they were created. It
            // stores addresses, so the entries of holders_ must not move while they exist.
            holderOrder_.push_back(&h);
            b2BodyDef def;
            def.type = b2_staticBody;
            h.pos = o->transform.Position().xy();
            h.rot = o->transform.Rotation();
            // A broken pose starts the body at the origin; SyncBodies moves it once the transform
            // has a finite pose.
            if (!SanePose(h.pos, h.rot)) {
                h.pos = {};
                h.rot = 0;
            }
            def.position = B2(h.pos);
            def.angle = h.rot * kDeg2Rad;
            h.body = world_->CreateBody(&def);
        }
        // Detach counts down again: with three colliders on the object, the shared body goes when
        // the third one leaves.
        ++h.count;
        c->body_ = h.body;
        c->rb_ = nullptr;
        c->holder_ = o;
    }
    c->attached_ = true;
    c->parentSeen_ = o->Parent();
    // Knowing its slot, Detach can remove the collider without a search. The runs in SyncBodies
    // count in the same slots.
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->layer_ = o->layer;
    c->fixtures_.clear();
    c->shapes_.clear();
    Build(c);
}

void PhysicsWorld2D::WakeTouching(Collider2D* c, size_t from) {
    for (size_t i = from; i < c->fixtures_.size(); ++i) {
        b2Fixture* f = c->fixtures_[i];
        QueryFixtures(f->GetAABB(0), [f](b2Fixture* g) {
            if (g->GetBody() != f->GetBody() && g->GetBody()->GetType() == b2_dynamicBody)
                g->GetBody()->SetAwake(true);
            return true;
        });
    }
}

void PhysicsWorld2D::DestroyFixtures(Collider2D* c, size_t from) {
    // Box2D wakes the bodies of solid contacts it drops here, so nothing is left hanging in the air.
    while (c->fixtures_.size() > from) {
        c->body_->DestroyFixture(c->fixtures_.back());
        c->fixtures_.pop_back();
        c->shapes_.pop_back();
    }
}

void PhysicsWorld2D::Build(Collider2D* c) {
    // Goes from the object to the world and then into the body, so shapes carry the scale and
    // offset relative to the body. Moving object and body together leaves this matrix nearly
    // unchanged, and the fixtures can stay.
    Mat3 toBody = PoseMatrix(c->body_->GetTransform()).Inverse() * c->gameObject->transform.WorldMatrix();
    std::vector<Collider2D::Shape> raw, shapes;
    // Only points were appended and nothing moved: add the new shapes to the ones there.
    bool more =
        !c->dirty_ && c->grown_ && c->fixtures_.size() == c->shapes_.size() && Near(toBody, c->toBody_);
    if (more) {
        // The added shapes use the matrix of the ones already there; the fresh one may differ by
        // rounding within the tolerance of Near.
        toBody = c->toBody_;
        // BuildMoreShapes may decline; what it wrote is then dropped and the full build takes
        // over.
        more = c->BuildMoreShapes(toBody, raw);
        if (!more)
            raw.clear();
    }
    if (!more)
        c->BuildShapes(toBody, raw);
    for (auto& s : raw) {
        // A shape with a NaN or infinite value is left out by itself; the collider's other shapes
        // still count.
        bool finite = std::isfinite(s.radius);
        for (Vec2 p : s.points)
            finite = finite && Finite(p, 0);
        if (!finite)
            continue;
        if (s.kind != Collider2D::Shape::Kind::Polygon) {
            shapes.push_back(std::move(s));
            continue;
        }
        // Box2D wants convex, counter-clockwise, at most 8 distinct vertices and a real area.
        auto hull = ShapeGeometry::Hull({s.points.begin(), s.points.end()});
        if (hull.empty())
            continue;
        // A hull within Box2D's vertex limit goes in whole; a larger one is cut into convex
        // pieces, each with a fixture of its own.
        if (hull.size() <= b2_maxPolygonVertices) {
            s.points = hull;
            shapes.push_back(std::move(s));
            continue;
        }
        std::vector<std::vector<Vec2>> pieces;
        ShapeGeometry::ConvexPieces(hull, pieces);
        for (auto& piece : pieces) {
            Collider2D::Shape part;
            part.kind = Collider2D::Shape::Kind::Polygon;
            part.points = piece;
            shapes.push_back(std::move(part));
        }
    }
    // Keep the fixtures that did not change (a growing line only adds segments).
    size_t keep = 0;
    if (!more) {
        while (keep < c->shapes_.size() && keep < shapes.size() && c->shapes_[keep] == shapes[keep])
            ++keep;
        DestroyFixtures(c, keep);
    }
    b2FixtureDef fd;
    fd.density = 0; // mass is computed once per batch in ApplyMass, not on every fixture

    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // With more set, shapes holds just the additions, so all of them are created; otherwise the
    // first keep entries already have their fixtures.
    for (size_t i = more ? 0 : keep; i < shapes.size(); ++i) {
        const Collider2D::Shape& s = shapes[i];
        // CreateFixture clones the shape it is given, so these locals may go out of scope after
        // each pass.
        b2CircleShape circle;
        b2PolygonShape poly;
        b2EdgeShape edge;
        switch (s.kind) {
        case Collider2D::Shape::Kind::Circle:
            circle.m_p = B2(s.points[0]);
            circle.m_radius = s.radius;
            fd.shape = &circle;
            break;
        case Collider2D::Shape::Kind::Polygon: {
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t k = 0; k < s.points.size(); ++k)
                v[k] = B2(s.points[k]);
            poly.Set(v, static_cast<int32>(s.points.size()));
            fd.shape = &poly;
            break;
        }
        case Collider2D::Shape::Kind::Segment:
            edge.SetTwoSided(B2(s.points[0]), B2(s.points[1]));
            // Replaces the thin default skin of a Box2D edge, which makes the segment as thick as
            // its shape asks.
            edge.m_radius = s.radius;
            fd.shape = &edge;
            break;
        }
        c->fixtures_.push_back(c->body_->CreateFixture(&fd));
        c->shapes_.push_back(s);
    }
    c->toBody_ = toBody;
    c->dirty_ = false;
    c->grown_ = false;
    // Balance and inertia follow from the shapes, so any change to them makes the mass due; a
    // growth that added nothing does not.
    if (c->rb_ && (!more || !shapes.empty()))
        c->rb_->massDirty_ = true;
}

// Takes the collider out of the simulation. Pairs::ReportExits ends its pairs and queues their
// exits; Pairs::Keep leaves them, so a collider that only changes body does not exit and enter
// again. With bodyGoing the caller destroys the body, and the fixtures with it.
void PhysicsWorld2D::Detach(Collider2D* c, Pairs pairs, bool bodyGoing) {
    if (!c->attached_)
        return;
    for (PairMap* map : {&touching_, &triggers_}) {
        if (pairs == Pairs::Keep)
            break;
        Kind exit = map == &touching_ ? Kind::CollisionExit : Kind::TriggerExit;
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.a.get() == c || it->second.b.get() == c) {
                // Exits carry no contact points. The report is queued before the fields below are
                // cleared, while the collider still belongs to its body.
                it->second.points.clear();
                QueueReport(exit, it->second);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
    // A collider leaving with its body's object (collider before body in the component list) leaves
    // its fixtures to die with the body: one by one, a long line costs quadratic time.
    bool orphan = !bodyGoing && c->rb_ &&
                  (!c->rb_->gameObject->ActiveInHierarchy() || c->rb_->gameObject->IsDestroyed());
    if (orphan) {
        // Destroyed but still active: the body may see a step before it goes; end their contacts.
        bool refilter = c->rb_->gameObject->ActiveInHierarchy();
        for (b2Fixture* f : c->fixtures_) {
            // Makes Col return null, which the filter, the listener and the scans take as a
            // fixture to pass over.
            f->GetUserData().pointer = 0;
            if (refilter)
                f->Refilter();
        }
    }
    if (bodyGoing || orphan) {
        c->fixtures_.clear();
        c->shapes_.clear();
    } else {
        DestroyFixtures(c, 0);
    }
    if (c->rb_ && bodyGoing) {
        // The body's list is dropped whole by the caller.
    } else if (c->rb_) {
        auto& list = c->rb_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        c->rb_->massDirty_ = true;
    } else if (auto it = holders_.find(c->holder_); it != holders_.end() && --it->second.count <= 0) {
        world_->DestroyBody(it->second.body);
        // Taken out while the entry still exists, because the list is searched by its address.
        holderOrder_.erase(std::find(holderOrder_.begin(), holderOrder_.end(), &it->second));
        holders_.erase(it);
    }
    // Slots are about to change, so a new count tells SyncBodies to throw its runs away.
    ++removals_;
    // The last collider fills the gap: removing slot 1 from A B C D gives A D C, and D gets slot
    // 1. If c is itself the last, it is written onto itself, so its slot becomes -1 only
    // afterwards.
    Collider2D* last = colliders_.back();
    colliders_[c->slot_] = last;
    last->slot_ = c->slot_;
    colliders_.pop_back();
    c->slot_ = -1;
    c->attached_ = false;
    c->body_ = nullptr;
    c->rb_ = nullptr;
    c->holder_ = nullptr;
}

// ---- bodies ----

void PhysicsWorld2D::BodyEnabled(Rigidbody2D* rb) {
    if (world_->IsLocked()) {
        Log::Error("Rigidbody2D enabled inside the physics step; ignored");
        return;
    }
    // A body that is not simulated gets no b2Body, yet the colliders below are still taken from
    // their old body; Attach then leaves them out of the world.
    if (!rb->body_ && rb->simulated_) {
        StartOverIfEmpty();
        used_ = true;
        b2BodyDef def;
        // Indexed by the body type, so the entries must stand in the order of the RigidbodyType2D
        // values.
        static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
        def.type = kTypes[static_cast<int>(rb->bodyType_)];
        // The synced pose is the last one on which transform and Box2D agreed; SyncBodies and
        // WriteBack compare with it to see which side has moved.
        rb->syncedPos_ = rb->transform().Position().xy();
        rb->syncedRot_ = rb->transform().Rotation();
        if (!SanePose(rb->syncedPos_, rb->syncedRot_)) {
            rb->syncedPos_ = {};
            rb->syncedRot_ = 0;
        }
        def.position = B2(rb->syncedPos_);
        def.angle = rb->syncedRot_ * kDeg2Rad;
        // BodyDisabled saved the velocities and the sleep state, so a body switched off and on
        // again carries on as before. Angles are in degrees on our side and in radians in Box2D.
        def.linearVelocity = B2(rb->velocity_);
        def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
        def.awake = !rb->startAsleep_;
        def.fixedRotation = rb->freezeRotation_;
        def.gravityScale = rb->gravityScale_;
        def.linearDamping = rb->linearDrag_;
        def.angularDamping = rb->angularDrag_;
        rb->body_ = world_->CreateBody(&def);
        rb->massDirty_ = true;
        bodies_.push_back(rb);
    }
    // Colliders below move over to this body where it is now their nearest one.
    bodyForObj_ = nullptr;
    for (Collider2D* c : rb->gameObject->GetComponentsInChildren<Collider2D>()) {
        if (!c->IsActiveAndEnabled() || BodyFor(c->gameObject) != rb)
            continue;
        if (c->attached_ && c->rb_ == rb)
            continue;
        // The pairs are kept so that a collider that still touches the same things after the flush
        // gets a stay, not an exit and an enter.
        if (c->attached_)
            Detach(c, Pairs::Keep);
        QueueAttach(c);
    }
}

void PhysicsWorld2D::BodyDisabled(Rigidbody2D* rb) {
    if (!rb->body_)
        return;
    if (world_->IsLocked()) {
        Log::Error("Rigidbody2D removed inside the physics step; ignored");
        return;
    }
    rb->velocity_ = V(rb->body_->GetLinearVelocity());
    rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
    rb->startAsleep_ = !rb->body_->IsAwake();
    auto cols = rb->colliders_;
    for (Collider2D* c : cols) {
        // With bodyGoing set, the fixtures die in one go in DestroyBody below and no collider is
        // searched for in the body's list, which is cleared whole.
        Detach(c, Pairs::ReportExits, true);
        // Queued only after Detach, because QueueAttach turns away a collider that is still
        // attached. The next flush looks for another body or a holder.
        if (c->IsActiveAndEnabled())
            QueueAttach(c);
    }
    world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->colliders_.clear();
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D* rb) {
    if (!rb->body_ || world_->IsLocked())
        return;
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    rb->body_->SetType(kTypes[static_cast<int>(rb->bodyType_)]);
    rb->body_->SetAwake(rb->bodyType_ != RigidbodyType2D::Static);
    // SetType makes Box2D work out the mass again from the fixtures, whose density is 0, so ours
    // has to be set anew.
    ApplyMass(rb);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D* rb) {
    // Cleared even for a body that is not dynamic: if it becomes dynamic later, BodyTypeChanged
    // calls this again.
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody || world_->IsLocked())
        return;
    // The shapes give the balance and the inertia (at unit density); the mass is the one asked for.
    b2MassData md;
    md.mass = 0;
    md.center.SetZero();
    md.I = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (!Col(f))
            continue;
        b2MassData part;
        f->GetShape()->ComputeMass(&part, 1.0f);
        md.mass += part.mass;
        // Sums mass times centre here and divides by the total after the loop: masses 1 at x = 0
        // and 3 at x = 4 give 12 / 4 = 3.
        md.center += part.mass * part.center;
        // ComputeMass gives the inertia about the body's origin, so the parts simply add up.
        md.I += part.I;
    }
    // A mass of zero, below zero or NaN becomes 0.0001, so the body always has some mass to divide
    // by.
    float m = rb->mass_ > 1e-4f ? rb->mass_ : 1e-4f;
    if (md.mass > 0) {
        md.center *= 1.0f / md.mass;
        // Moves the inertia to the centre of mass, scales it from unit density to the wanted mass
        // and moves it back to the origin, where SetMassData expects it. Unit mass 4, I 20, c2 1
        // and m 2 give central (20 - 4) * 0.5 = 8 and md.I 8 + 2 = 10.
        float c2 = b2Dot(md.center, md.center);
        float central = (md.I - md.mass * c2) * (m / md.mass);
        // SetMassData subtracts m * c2 again and asserts that something positive remains, so an
        // inertia lost in rounding is passed as 0, which means the body cannot be turned.
        md.I = central > 1e-9f ? central + m * c2 : 0;
    } else {
        // Edges have no area and weigh nothing, so a body made of segments alone gets its mass at
        // the origin and no inertia.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    b->SetMassData(&md);
}

// ---- the step ----

void PhysicsWorld2D::PrepareQuery() {
    if (world_->IsLocked())
        return;
    if (autoSyncTransforms) {
        SyncTransforms();
        return;
    }
    // With auto sync off, transforms changed by game code stay unseen by the query, but queued
    // colliders and masses that are due are still brought in.
    FlushAttaches();
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_)
            ApplyMass(rb);
}

void PhysicsWorld2D::SyncTransforms() {
    if (world_->IsLocked())
        return;
    FlushAttaches();
    SyncBodies();
}

// The order counts: bodies and holders take their poses first, then collider shapes are measured
// against those poses, then colliders that changed body move over, and the masses come last.
void PhysicsWorld2D::SyncBodies() {
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        Vec2 p = t.Position().xy();
        float r = t.Rotation();
        // The comparison may be exact because WriteBack stores what the transform itself returned,
        // so a body moved by Box2D alone shows no difference. A broken pose is not stored and is
        // tried again at the next sync.
        if ((p == rb->syncedPos_ && r == rb->syncedRot_) || !SanePose(p, r))
            continue;
        rb->body_->SetTransform(B2(p), r * kDeg2Rad);
        // Awake, so a piece dropped onto sleeping bodies wakes them through its contacts.
        if (rb->bodyType_ != RigidbodyType2D::Static)
            rb->body_->SetAwake(true);
        rb->syncedPos_ = p;
        rb->syncedRot_ = r;
    }
    for (Holder* held : holderOrder_) {
        Holder& h = *held;
        GameObject* obj = h.owner;
        Vec2 p = obj->transform.Position().xy();
        float r = obj->transform.Rotation();
        if ((p == h.pos && r == h.rot) || !SanePose(p, r))
            continue;
        h.body->SetTransform(B2(p), r * kDeg2Rad);
        h.pos = p;
        h.rot = r;
        // Box2D never updates contacts between a static and a sleeping body: wake what it moved onto.
        for (b2Fixture* f = h.body->GetFixtureList(); f; f = f->GetNext())
            QueryFixtures(f->GetAABB(0), [](b2Fixture* g) {
                if (g->GetBody()->GetType() == b2_dynamicBody)
                    g->GetBody()->SetAwake(true);
                return true;
            });
    }
    // Moved only after the loop, because Detach swaps entries of colliders_, which the loop is
    // walking.
    std::vector<Collider2D*> moved;
    bodyForObj_ = nullptr;
    // Many colliders share an object (a drawn line has one disc per point): work out its matrices
    // once, so each further collider of it costs a few comparisons.
    const GameObject* lastObj = nullptr;
    Mat3 world;
    bool worldFinite = true;
    const b2Body* lastBody = nullptr;
    Mat3 toBodyNow;
    const Mat3* lastSeen = nullptr;
    bool lastNear = false;
    GameObject* parentNow = nullptr;
    // Runs of colliders in step at the last sync are skipped whole while nothing of theirs changed:
    // a drawn line is one object with a disc per point, and every obstacle query made while drawing
    // would otherwise walk all its discs.
    if (runsRemovals_ != removals_ || Collider2D::marksOverflow_ || colliders_.size() < runsSize_) {
        // A removal reassigns slots and an overflow means marks are missing, so the old runs
        // cannot be used and each collider is looked at singly below. Colliders added at the end
        // do not disturb them.
        runs_.clear();
    } else if (!Collider2D::marked_.empty()) {
        // A marked collider leaves its run, which goes on either side of it.
        std::vector<int>& marked = Collider2D::marked_;
        std::sort(marked.begin(), marked.end());
        std::vector<Run> split;
        size_t m = 0;
        for (Run r : runs_) {
            while (m < marked.size() && size_t(marked[m]) < r.first)
                ++m;
            while (m < marked.size() && size_t(marked[m]) < r.first + r.count) {
                // A run of slots 10 to 19 with marks 12 and 15 becomes 10 to 11, 13 to 14 and,
                // left in r, 16 to 19. A mark listed twice takes nothing the second time.
                size_t k = size_t(marked[m]);
                if (k > r.first) {
                    Run before = r;
                    before.count = k - r.first;
                    split.push_back(before);
                }
                r.count -= k + 1 - r.first;
                r.first = k + 1;
                ++m;
            }
            if (r.count > 0)
                split.push_back(r);
        }
        runs_ = std::move(split);
    }
    Collider2D::marked_.clear();
    Collider2D::marksOverflow_ = false;
    std::vector<Run> runs;
    runs.reserve(runs_.size() + 8);
    size_t nextRun = 0;
    // Joins neighbouring runs that agree in everything, so pieces split by marks grow together
    // again: slots 0 to 4 and 5 to 9 of one object become one run of 10.
    auto keep = [&runs](const Run& r) {
        if (!runs.empty()) {
            Run& p = runs.back();
            if (p.first + p.count == r.first && p.object == r.object && p.parent == r.parent &&
                p.layer == r.layer && p.body == r.body && p.bodyPosition == r.bodyPosition &&
                p.bodyAngle == r.bodyAngle && std::memcmp(&p.world, &r.world, sizeof(Mat3)) == 0) {
                p.count += r.count;
                return;
            }
        }
        runs.push_back(r);
    };
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        // Passes over a run that failed the test below at its first slot; its colliders are then
        // checked one by one.
        while (nextRun < runs_.size() && runs_[nextRun].first < i)
            ++nextRun;
        if (nextRun < runs_.size() && runs_[nextRun].first == i) {
            const Run& r = runs_[nextRun];
            const GameObject* o = c->gameObject;
            // Object, parent, layer, body and both poses must be as they were. A changed shape
            // cannot be seen here, so it has to be announced through marked_.
            if (r.object == o && r.body == c->body_ && o->Parent() == r.parent && o->layer == r.layer &&
                V(c->body_->GetPosition()) == r.bodyPosition && c->body_->GetAngle() == r.bodyAngle) {
                Mat3 now = o->transform.WorldMatrix();
                if (std::memcmp(&now, &r.world, sizeof(Mat3)) == 0) {
                    keep(r);
                    // The loop adds one more: a run of 10 at slot 5 sets i to 14, and the next
                    // pass looks at 15.
                    i += r.count - 1;
                    lastObj = nullptr;
                    continue;
                }
            }
        }
        if (c->gameObject != lastObj)
            parentNow = c->gameObject->Parent();
        if (parentNow != c->parentSeen_) {
            c->parentSeen_ = parentNow;
            // Only a changed parent leads to this climb. If the nearest body is still the same,
            // the collider stays and is checked like the others.
            if (BodyFor(c->gameObject) != c->rb_) {
                moved.push_back(c);
                continue;
            }
        }
        if (c->gameObject != lastObj) {
            lastObj = c->gameObject;
            world = c->gameObject->transform.WorldMatrix();
            worldFinite = Finite({world.a, world.b}, world.c) && Finite({world.d, world.tx}, world.ty);
            lastBody = nullptr;
            lastSeen = nullptr;
        }
        if (!worldFinite) {
            SanePose({world.tx, world.ty}, world.a * world.d);
            continue; // keeps its last shapes
        }
        if (c->body_ != lastBody) {
            lastBody = c->body_;
            toBodyNow = PoseMatrix(c->body_->GetTransform()).Inverse() * world;
            lastSeen = nullptr;
        }
        // Colliders of one object built with the same matrix get the same answer.
        if (!lastSeen || std::memcmp(lastSeen, &c->toBody_, sizeof(Mat3)) != 0) {
            lastSeen = &c->toBody_;
            lastNear = Near(toBodyNow, c->toBody_);
        }
        if (c->dirty_ || c->grown_ || !lastNear) {
            Build(c);
            // Build has rewritten the matrix lastSeen points at, so the remembered answer no
            // longer belongs to it.
            lastSeen = nullptr;
        }
        if (c->layer_ != c->gameObject->layer) {
            c->layer_ = c->gameObject->layer;
            for (b2Fixture* f : c->fixtures_)
                f->Refilter();
        }
        keep(Run{i, 1, c->gameObject, parentNow, c->layer_, c->body_, world, V(c->body_->GetPosition()),
                 c->body_->GetAngle()});
    }
    runs_ = std::move(runs);
    runsSize_ = colliders_.size();
    // Stored before the moves below: each Detach there raises removals_, so the next sync drops
    // these runs.
    runsRemovals_ = removals_;
    // Reparented under (or away from) a body: move over without ending its contacts.
    for (Collider2D* c : moved) {
        Detach(c, Pairs::Keep);
        Attach(c);
    }
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_)
            ApplyMass(rb);
}

void PhysicsWorld2D::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsAwake())
            continue;
        Vec2 p = V(b->GetPosition());
        float deg = b->GetAngle() * kRad2Deg;
        // Differences this small are not written, so a body at rest does not keep changing its
        // transform.
        bool moved = std::fabs(p.x - rb->syncedPos_.x) > 1e-7f || std::fabs(p.y - rb->syncedPos_.y) > 1e-7f;
        bool turned = std::fabs(deg - rb->syncedRot_) > 1e-5f;
        if (!moved && !turned)
            continue;
        Transform& t = rb->transform();
        if (moved)
            t.SetPosition(Vec3(p, t.Position().z));
        if (turned)
            t.SetRotation(deg);
        // Read back and not copied from p and deg: the transform may return a slightly rounded
        // value, and SyncBodies compares exactly, so it would push the body again at the next
        // sync.
        rb->syncedPos_ = t.Position().xy();
        rb->syncedRot_ = t.Rotation();
    }
}

void PhysicsWorld2D::Step(float dt) {
    // Written as a negation so that a NaN time step is turned away along with zero and negative
    // ones.
    if (!(dt > 0) || world_->IsLocked())
        return;
    SyncTransforms();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->movePosition_ && !rb->moveRotation_)
            continue;
        b2Body* b = rb->body_;
        // A requested move is carried out as the velocity that reaches the target in one step, so
        // the body pushes what it meets: from x = 1 to 1.5 in 0.02 s takes 25 units a second. The
        // body's own velocity is set aside and put back afterwards.
        rb->savedVelocity_ = V(b->GetLinearVelocity());
        rb->savedAngular_ = b->GetAngularVelocity() * kRad2Deg;
        if (rb->movePosition_)
            b->SetLinearVelocity(B2((*rb->movePosition_ - V(b->GetPosition())) * (1 / dt)));
        if (rb->moveRotation_)
            b->SetAngularVelocity((*rb->moveRotation_ * kDeg2Rad - b->GetAngle()) / dt);
        b->SetAwake(true);
    }
    // Bit 1 holds x and bit 2 holds y, so 3 holds both. Bodies that are not dynamic give 0 and are
    // skipped.
    auto frozen = [](const Rigidbody2D* rb) {
        return rb->bodyType_ == RigidbodyType2D::Dynamic ? static_cast<int>(rb->constraints_) & 3 : 0;
    };
    for (Rigidbody2D* rb : bodies_)
        if (int axes = frozen(rb)) {
            rb->heldPosition_ = V(rb->body_->GetPosition());
            b2Vec2 v = rb->body_->GetLinearVelocity();
            rb->body_->SetLinearVelocity({axes & 1 ? 0 : v.x, axes & 2 ? 0 : v.y});
        }
    // Emptied right before the step, so ScanContacts finds only the impacts of this one.
    impactVelocity_.clear();
    world_->Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : bodies_)
        if (int axes = frozen(rb)) {
            b2Body* b = rb->body_;
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            // The solver can still push a body along a held axis, so its old coordinate is put
            // back and the speed it gained there is dropped.
            if (axes & 1) {
                p.x = rb->heldPosition_.x;
                v.x = 0;
            }
            if (axes & 2) {
                p.y = rb->heldPosition_.y;
                v.y = 0;
            }
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->movePosition_ && !rb->moveRotation_)
            continue;
        b2Body* b = rb->body_;
        if (b->GetType() == b2_kinematicBody) {
            // Land exactly on the target; the sweep was only there to push what it met.
            b2Vec2 p = rb->movePosition_ ? B2(*rb->movePosition_) : b->GetPosition();
            float a = rb->moveRotation_ ? *rb->moveRotation_ * kDeg2Rad : b->GetAngle();
            b->SetTransform(p, a);
        }
        b->SetLinearVelocity(B2(rb->savedVelocity_));
        b->SetAngularVelocity(rb->savedAngular_ * kDeg2Rad);
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
    }
    // Transforms are written before any callback runs, so handlers see the new poses, and both
    // scans finish before Dispatch, because handlers may change the world.
    WriteBack();
    ScanContacts();
    ComputeTriggers();
    Dispatch();
}

// ---- reports ----

bool PhysicsWorld2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
    // Answers from the latest scans, so objects moved since then are not taken into account.
    uint64_t key = Key(a, b);
    return touching_.count(key) || triggers_.count(key);
}

void PhysicsWorld2D::AddContact(PairMap& now, Collider2D* ca, Collider2D* cb, const b2WorldManifold& wm,
                                int points) {
    uint64_t key = Key(ca, cb);
    bool flip = cb->id_ < ca->id_; // pair.a is cb
    Pair& p = now[key];
    // Several fixtures of the same two colliders may touch. The first contact fills in the pair,
    // and the others only add their points.
    if (!p.a) {
        p.a = Shared(flip ? cb : ca);
        p.b = Shared(flip ? ca : cb);
        p.awake = false;
        auto it = impactVelocity_.find(key);
        // Without an entry the contact did not begin in this step or comes from
        // ScanKinematicContacts, so the present velocities of the bodies are used.
        if (it != impactVelocity_.end())
            p.relVel = it->second;
        else
            p.relVel = V(p.b->body_->GetLinearVelocity()) - V(p.a->body_->GetLinearVelocity());
    }
    // One awake body is enough for stay reports; while both sleep the pair remains but stays
    // silent.
    p.awake = p.awake || ca->body_->IsAwake() || cb->body_->IsAwake();
    // Box2D's normal points from A to B; the report wants it towards pair.a.
    Vec2 n = flip ? V(wm.normal) : -V(wm.normal);
    // Points are stored as pair.a sees them, with pair.b as the collider it met; Deliver mirrors
    // them for the other side.
    for (int i = 0; i < points; ++i)
        p.points.push_back({V(wm.points[i]), n, wm.separations[i], p.b.get(), p.a.get()});
}

void PhysicsWorld2D::ScanKinematicContacts(PairMap& now) {
    // Box2D makes no contacts between kinematic and static or kinematic bodies; compute the ones asked for.
    std::vector<std::pair<b2Fixture*, b2Fixture*>> done;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->useFullKinematicContacts_ || rb->bodyType_ != RigidbodyType2D::Kinematic)
            continue;
        for (Collider2D* c : rb->colliders_) {
            if (c->isTrigger_)
                continue;
            for (b2Fixture* f : c->fixtures_) {
                QueryFixtures(f->GetAABB(0), [&](b2Fixture* g) {
                    Collider2D* o = Col(g);
                    if (!o || o->isTrigger_ || o->body_ == c->body_ ||
                        g->GetBody()->GetType() == b2_dynamicBody || !LayersCollide(c->layer_, o->layer_))
                        return true;
                    // Ordered by address, so the pair is the same from either side. Two kinematic
                    // bodies that both ask for full contacts find each other, and without done
                    // their points would be added twice.
                    auto fp = f < g ? std::make_pair(f, g) : std::make_pair(g, f);
                    if (std::find(done.begin(), done.end(), fp) != done.end())
                        return true;
                    done.push_back(fp);
                    // Box2D's collide functions want the polygon or edge first.
                    b2Fixture *fa = f, *fb = g;
                    auto rank = [](b2Fixture* x) {
                        switch (x->GetType()) {
                        case b2Shape::e_edge:
                            return 2;
                        case b2Shape::e_polygon:
                            return 1;
                        default:
                            return 0;
                        }
                    };
                    // After the swap fa has the higher rank, so the chain below needs one order
                    // for each combination: circle and edge become edge and circle.
                    if (rank(fa) < rank(fb))
                        std::swap(fa, fb);
                    const b2Shape *sa = fa->GetShape(), *sb = fb->GetShape();
                    const b2Transform &xa = fa->GetBody()->GetTransform(),
                                      &xb = fb->GetBody()->GetTransform();
                    b2Manifold m;
                    // Box2D has no collide function for two edges, so such a pair keeps a count of
                    // 0 and gives no contact.
                    m.pointCount = 0;
                    int ta = rank(fa), tb = rank(fb);
                    if (ta == 0)
                        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa,
                                         static_cast<const b2CircleShape*>(sb), xb);
                    else if (ta == 1 && tb == 0)
                        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                                  static_cast<const b2CircleShape*>(sb), xb);
                    else if (ta == 1)
                        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                          static_cast<const b2PolygonShape*>(sb), xb);
                    else if (tb == 0)
                        b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(sa), xa,
                                               static_cast<const b2CircleShape*>(sb), xb);
                    else if (tb == 1)
                        b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(sa), xa,
                                                static_cast<const b2PolygonShape*>(sb), xb);
                    if (m.pointCount == 0)
                        return true;
                    b2WorldManifold wm;
                    wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
                    // Passed in the swapped order, because the normal points from fa to fb.
                    AddContact(now, Col(fa), Col(fb), wm, m.pointCount);
                    return true;
                });
            }
        }
    }
}

void PhysicsWorld2D::ScanContacts() {
    PairMap now;
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        // The list also holds contacts whose boxes overlap while the shapes do not touch.
        if (!k->IsTouching() || !k->IsEnabled())
            continue;
        Collider2D *ca = Col(k->GetFixtureA()), *cb = Col(k->GetFixtureB());
        if (!ca || !cb || !ca->attached_ || !cb->attached_ || ca == cb)
            continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        AddContact(now, ca, cb, wm, k->GetManifold()->pointCount);
    }
    ScanKinematicContacts(now);
    // If touching_ holds A and B and now holds B and C, then C enters, B stays if one of its
    // bodies is awake, and A exits in the loop after this.
    for (auto& [key, p] : now) {
        auto it = touching_.find(key);
        if (it == touching_.end())
            QueueReport(Kind::CollisionEnter, p);
        else if (p.awake)
            QueueReport(Kind::CollisionStay, p);
    }
    for (auto& [key, p] : touching_)
        if (!now.count(key)) {
            p.points.clear();
            QueueReport(Kind::CollisionExit, p);
        }
    touching_ = std::move(now);
}

// Box2D pads the boxes it stores, so a visited fixture is near the box but need not touch
// anything; callers that need contact test the shapes themselves. Returning false from visit ends
// the query.
void PhysicsWorld2D::QueryFixtures(const b2AABB& box, const std::function<bool(b2Fixture*)>& visit) {
    struct Callback : b2QueryCallback {
        const std::function<bool(b2Fixture*)>* visit;
        bool ReportFixture(b2Fixture* f) override { return (*visit)(f); }
    } cb;
    cb.visit = &visit;
    world_->QueryAABB(&cb, box);
}

namespace {
bool OnOrUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root)
            return true;
    return false;
}
} // namespace

void PhysicsWorld2D::RefreshTriggers(const GameObject* obj) {
    // Does nothing inside a callback, where Dispatch could not nest; the next step finds the
    // overlaps.
    if (!obj || world_->IsLocked() || dispatching_)
        return;
    SyncTransforms();
    ComputeTriggers(obj);
    Dispatch();
}

// Tests the shapes itself, because the filter keeps sensors out of Box2D's contacts. With only
// set, pairs that involve neither that object nor anything under it are not reported and stay as
// they were.
void PhysicsWorld2D::ComputeTriggers(const GameObject* only) {
    auto involved = [only](const Collider2D* c) { return !only || OnOrUnder(c->gameObject, only); };
    PairMap now;
    for (Collider2D* c : colliders_) {
        if (!c->isTrigger_)
            continue;
        for (b2Fixture* f : c->fixtures_) {
            b2AABB box = ShapeGeometry::TightAABB(f, 0);
            const b2Vec2 slop(ShapeGeometry::kTouch, ShapeGeometry::kTouch);
            // Widened by kTouch on each side so that shapes lying edge to edge are still found;
            // Overlap then decides.
            box.lowerBound -= slop;
            box.upperBound += slop;
            QueryFixtures(box, [&](b2Fixture* g) {
                Collider2D* o = Col(g);
                if (!o || o == c || o->body_ == c->body_ || !LayersCollide(c->layer_, o->layer_))
                    return true;
                if (!involved(c) && !involved(o))
                    return true;
                uint64_t key = Key(c, o);
                // One overlapping fixture pair settles it for the two colliders, and the shared
                // key also covers two triggers that find each other.
                if (now.count(key) || !ShapeGeometry::Overlap(f, 0, g, 0))
                    return true;
                Pair& p = now[key];
                p.a = Shared(c->id_ < o->id_ ? c : o);
                p.b = Shared(c->id_ < o->id_ ? o : c);
                return true;
            });
        }
    }
    for (auto& [key, p] : now)
        QueueReport(triggers_.count(key) ? Kind::TriggerStay : Kind::TriggerEnter, p);
    for (auto& [key, p] : triggers_)
        if (!now.count(key) && (involved(p.a.get()) || involved(p.b.get())))
            QueueReport(Kind::TriggerExit, p);
    if (!only) {
        triggers_ = std::move(now);
        return;
    }
    for (auto it = triggers_.begin(); it != triggers_.end();)
        if (involved(it->second.a.get()) || involved(it->second.b.get()))
            it = triggers_.erase(it);
        else
            ++it;
    // merge leaves keys that are already present alone, so the old pairs of this object had to be
    // erased first for the fresh ones to get in.
    triggers_.merge(now);
}

// Holds shared pointers to both colliders and their objects, so the report can still be delivered
// after a callback has destroyed or detached one of them.
void PhysicsWorld2D::QueueReport(Kind k, const Pair& p) {
    Report r;
    r.kind = k;
    r.a = p.a;
    r.b = p.b;
    r.ao = SharedObj(p.a->gameObject);
    r.bo = SharedObj(p.b->gameObject);
    Rigidbody2D* ra = p.a->attachedRigidbody();
    Rigidbody2D* rb = p.b->attachedRigidbody();
    // Noted only when the body sits on another object, so components beside the collider are not
    // told twice.
    if (ra && ra->gameObject != p.a->gameObject)
        r.arbo = SharedObj(ra->gameObject);
    if (rb && rb->gameObject != p.b->gameObject)
        r.brbo = SharedObj(rb->gameObject);
    r.points = p.points;
    r.relVel = p.relVel;
    reports_.push_back(std::move(r));
}

void PhysicsWorld2D::Dispatch() {
    // A callback that leads back here returns at once; its reports wait for the loop already
    // running.
    if (dispatching_)
        return;
    dispatching_ = true;
    // Callbacks may disable colliders, whose exits join the queue; deliver those too, within bounds.
    for (int round = 0; round < 8 && !reports_.empty(); ++round) {
        // Moved out because callbacks add to reports_. What is left after 8 rounds waits for the
        // next Dispatch, so handlers that keep setting each other off cannot hang the step.
        auto batch = std::move(reports_);
        reports_.clear();
        Receivers receivers; // per batch: callbacks of the batch before may have added components
        for (const Report& r : batch)
            Deliver(r, receivers);
    }
    dispatching_ = false;
}

void PhysicsWorld2D::Deliver(const Report& r, Receivers& receivers) {
    // Exits pass even for a detached collider, because its partner has to learn that the contact
    // ended.
    bool exit = r.kind == Kind::CollisionExit || r.kind == Kind::TriggerExit;
    // An earlier callback of this batch may have taken one side out of the simulation.
    if (!exit && (!r.a->attached_ || !r.b->attached_))
        return;
    Collider2D *a = r.a.get(), *b = r.b.get();
    auto send = [&](GameObject* o, auto&& fn) {
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy())
            return;
        // Each component is tested right before its call, since the handler before it may have
        // destroyed it or the object it belongs to.
        for (auto& c : receivers.Of(o))
            if (!c->IsDestroyed() && c->gameObject == o)
                fn(*c);
    };
    auto both = [&](GameObject* main, GameObject* body, auto&& fn) {
        send(main, fn);
        if (body && body != main)
            send(body, fn);
    };
    switch (r.kind) {
    case Kind::TriggerEnter:
        both(r.ao.get(), r.arbo.get(), [b](Component& c) { c.OnTriggerEnter2D(b); });
        both(r.bo.get(), r.brbo.get(), [a](Component& c) { c.OnTriggerEnter2D(a); });
        return;
    case Kind::TriggerStay:
        both(r.ao.get(), r.arbo.get(), [b](Component& c) { c.OnTriggerStay2D(b); });
        both(r.bo.get(), r.brbo.get(), [a](Component& c) { c.OnTriggerStay2D(a); });
        return;
    case Kind::TriggerExit:
        both(r.ao.get(), r.arbo.get(), [b](Component& c) { c.OnTriggerExit2D(b); });
        both(r.bo.get(), r.brbo.get(), [a](Component& c) { c.OnTriggerExit2D(a); });
        return;
    default:
        break;
    }
    // ca is what side a is told, so it names b as the collider met; cb is its mirror image for
    // side b.
    Collision2D ca, cb;
    ca.collider = b;
    ca.otherCollider = a;
    ca.rigidbody = b->attachedRigidbody();
    ca.otherRigidbody = a->attachedRigidbody();
    ca.gameObject = b->gameObject;
    ca.contacts = r.points;
    // relVel is b's velocity minus a's: if a moves at (2, 0) towards a resting b, a is told (-2,
    // 0) and b is told (2, 0).
    ca.relativeVelocity = r.relVel;
    cb.collider = a;
    cb.otherCollider = b;
    cb.rigidbody = ca.otherRigidbody;
    cb.otherRigidbody = ca.rigidbody;
    cb.gameObject = a->gameObject;
    cb.relativeVelocity = -r.relVel;
    // p is a copy, so turning its normal towards b leaves the points already given to ca as they
    // are.
    for (ContactPoint2D p : r.points) {
        p.normal = -p.normal;
        p.collider = a;
        p.otherCollider = b;
        cb.contacts.push_back(p);
    }
    auto call = [&](const Collision2D& col, GameObject* main, GameObject* body) {
        both(main, body, [&col, k = r.kind](Component& c) {
            if (k == Kind::CollisionEnter)
                c.OnCollisionEnter2D(col);
            else if (k == Kind::CollisionStay)
                c.OnCollisionStay2D(col);
            else
                c.OnCollisionExit2D(col);
        });
    };
    call(ca, r.ao.get(), r.arbo.get());
    call(cb, r.bo.get(), r.brbo.get());
}

} // namespace eng
