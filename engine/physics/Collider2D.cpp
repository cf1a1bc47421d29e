/*
 * Holds the settings shared by the colliders, tells the physics world when a collider comes and
 * goes, and answers geometric questions about it. Enabling queues an attach, while disabling or
 * destroying withdraws the collider. An offset change marks the shapes for a rebuild, but trigger,
 * friction and bounciness are written straight into the live fixtures. bounds() builds fresh
 * shapes from the object's transform, whereas OverlapPoint tests the fixtures held by the world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeGeometry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(Collider2D);

uint32_t Collider2D::NextId() {
    static uint32_t next = 1;
    return next++;
}

void Collider2D::Reflect(Fields<Collider2D>& f) {
    f.Add("offset", &Collider2D::offset_);
    f.Add("isTrigger", &Collider2D::isTrigger_);
    f.Add("friction", &Collider2D::friction_);
    f.Add("bounciness", &Collider2D::bounciness_);
}

// Withdraws the collider if the world has it attached or queued, so no pointer to it stays behind.
// The Alive test covers a world that is torn down before its colliders.
Collider2D::~Collider2D() {
    if ((attached_ || pending_) && PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().ColliderDisabled(this);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().QueueAttach(this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().ColliderDisabled(this);
}

void Collider2D::SetOffset(Vec2 v) {
    offset_ = v;
    MarkDirty();
}

void Collider2D::SetTrigger(bool on) {
    // An unchanged value returns early, so the contacts are not refiltered for nothing.
    if (on == isTrigger_)
        return;
    isTrigger_ = on;
    // Contacts follow at the next step: a pair that stays a trigger pair keeps going, one that
    // changes kind ends as the old kind and starts as the new.
    for (b2Fixture* fx : fixtures_) {
        fx->SetSensor(on);
        fx->Refilter();
    }
    // Box2D does not wake a body whose contact ends by becoming a sensor one.
    if (attached_)
        PhysicsWorld2D::Get().WakeTouching(this);
}

// Needs no MarkDirty, since friction does not alter the geometry. Without fixtures only the field
// is stored.
void Collider2D::SetFriction(float v) {
    friction_ = v;
    for (b2Fixture* fx : fixtures_)
        fx->SetFriction(v);
}

void Collider2D::SetBounciness(float v) {
    bounciness_ = v;
    for (b2Fixture* fx : fixtures_)
        fx->SetRestitution(v);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // May be null even while attached, when a static body carries the collider.
    if (attached_)
        return rb_;
    // The exit reports of a destroyed level come after its objects are gone: the parents this would
    // walk may be freed already.
    if (!gameObject || IsDestroyed())
        return nullptr;
    // Starts at the collider's own object and goes up, passing over bodies that are disabled or
    // inactive.
    for (GameObject* o = gameObject; o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled())
            return rb;
    return nullptr;
}

float Collider2D::MaxScale(const Mat3& m) {
    // Takes the lengths of (a, b) and (c, d), not a and d alone, which are 0 after a quarter turn.
    // For (3, 4) and (0, 2) the result is 5.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
}

Bounds Collider2D::bounds() const {
    if (!gameObject || !IsActiveAndEnabled())
        return {};
    std::vector<Shape> shapes;
    // With the world matrix in place of a body frame, the shapes come out in world space, whether
    // or not the collider is attached yet.
    BuildShapes(gameObject->transform.WorldMatrix(), shapes);
    bool any = false;
    Vec2 lo, hi;
    auto grow = [&](Vec2 p, float r) {
        Vec2 a = p - Vec2(r, r), b = p + Vec2(r, r);
        // The first point sets both corners; growing from a default box would wrongly pull in the
        // origin.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
            return;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    };
    // Polygon corners count as they are, other points with their radius: a circle at (3, 0) of
    // radius 0.5 spans (2.5, -0.5) to (3.5, 0.5).
    for (const Shape& s : shapes)
        for (Vec2 p : s.points)
            grow(p, s.kind == Shape::Kind::Polygon ? 0.0f : s.radius);
    if (!any)
        return {gameObject->transform.Position().xy(), {}};
    return Bounds::FromMinMax(lo, hi);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return other && attached_ && other->attached_ && PhysicsWorld2D::Get().IsTouching(this, other);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!IsActiveAndEnabled())
        return false;
    // Must come before the `attached_` test and the fixture loop, as the sync can change both.
    PhysicsWorld2D::Get().PrepareQuery();
    if (!attached_)
        return false;
    b2DistanceProxy point;
    b2Vec2 v(p.x, p.y);
    point.m_vertices = &v;
    point.m_count = 1;
    point.m_radius = 0;
    // The point is already in world coordinates, so its side of the test uses the identity
    // transform.
    b2Transform id;
    id.SetIdentity();
    for (b2Fixture* f : fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (ShapeGeometry::Overlap(point, id, ShapeGeometry::Proxy(f, i), f->GetBody()->GetTransform()))
                return true;
    return false;
}

} // namespace eng
