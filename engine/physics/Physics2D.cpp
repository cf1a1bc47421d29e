/*
 * Answers overlap, ray and circle queries against the fixtures of the physics world. Each query
 * first calls PrepareQuery, then gathers candidates with a padded bounding box, filters them
 * through Accept and runs an exact test on what is left. Overlaps share OverlapAll and the 2D
 * casts share Cast, while 3D rays have a path of their own that falls back to a 2D cast when they
 * run in the plane. Results are sorted at the end with the creation number as tie-breaker, so
 * their order is repeatable. The single-result forms take the front of the sorted list.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/ShapeGeometry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Casts of unbounded length stop here; far beyond any scene.
constexpr float kFar = 1e5f;

// The fixture's user data holds the address of its Collider2D.
Collider2D* Col(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The filter shared by the queries. A mask of ~(1u << 2) turns down layer 2, because (mask >> 2) &
// 1 is 0 there.
bool Accept(const Collider2D* c, unsigned mask) {
    if (!c || !c->IsAttached() || !c->gameObject)
        return false;
    int layer = c->gameObject->layer;
    // The range test comes first, since shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined.
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u))
        return false;
    return Physics2D::queriesHitTriggers || !c->isTrigger();
}

// Takes the corners in any order, as a cast to the left has its end below its start. The padding
// keeps shapes that merely touch among the candidates.
b2AABB Box(Vec2 lo, Vec2 hi, float pad) {
    b2AABB b;
    b.lowerBound.Set(std::min(lo.x, hi.x) - pad, std::min(lo.y, hi.y) - pad);
    b.upperBound.Set(std::max(lo.x, hi.x) + pad, std::max(lo.y, hi.y) + pad);
    return b;
}

float ZOf(const Collider2D* c) {
    return c->gameObject->transform.Position().z;
}

/// Every collider whose shape overlaps `probe` (world coordinates), sorted by z then creation.
std::vector<Collider2D*> OverlapAll(const b2DistanceProxy& probe, const b2AABB& box, unsigned mask) {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    // Has to run before the fixtures are visited, so that the query sees moved transforms and
    // changed shapes.
    w.PrepareQuery();
    b2Transform id;
    id.SetIdentity();
    std::vector<Collider2D*> out;
    w.QueryFixtures(box, [&](b2Fixture* f) {
        Collider2D* c = Col(f);
        // A collider can own many fixtures, such as one per segment of a line, but is reported
        // once. It is looked up in `out`, so a fixture that misses does not stop a later one of
        // the same collider from matching.
        if (!Accept(c, mask) || std::find(out.begin(), out.end(), c) != out.end())
            return true;
        if (ShapeGeometry::Overlap(probe, id, ShapeGeometry::Proxy(f, 0), f->GetBody()->GetTransform()))
            out.push_back(c);
        return true;
    });
    // Reads each z once instead of at every comparison. Colliders with (z, id) of (1, 7), (0, 9)
    // and (0, 4) come out as 4, 9, 7.
    std::vector<std::pair<float, Collider2D*>> keyed;
    for (Collider2D* c : out)
        keyed.push_back({ZOf(c), c});
    std::sort(keyed.begin(), keyed.end(), [](auto& x, auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->id() < y.second->id();
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

// Keeps the pointer and does not copy the vertex, so `v` must outlive the proxy. A radius above 0
// makes the point a disc.
b2DistanceProxy PointProxy(const b2Vec2* v, float radius) {
    b2DistanceProxy p;
    p.m_vertices = v;
    p.m_count = 1;
    p.m_radius = radius;
    return p;
}

Collider2D* First(const std::vector<Collider2D*>& v) {
    return v.empty() ? nullptr : v.front();
}
} // namespace

GameObject* RaycastHit2D::gameObject() const {
    return collider ? collider->gameObject : nullptr;
}

Vec2 Physics2D::gravity() {
    return PhysicsWorld2D::Get().gravity();
}
void Physics2D::SetGravity(Vec2 g) {
    PhysicsWorld2D::Get().SetGravity(g);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld2D::Get().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsWorld2D::Get().GetIgnoreLayerCollision(a, b);
}
void Physics2D::SyncTransforms() {
    PhysicsWorld2D::Get().SyncTransforms();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, unsigned mask) {
    b2Vec2 v(p.x, p.y);
    return OverlapAll(PointProxy(&v, 0), Box(p, p, ShapeGeometry::kTouch), mask);
}
// Where several colliders overlap, the one with the lowest z wins.
Collider2D* Physics2D::OverlapPoint(Vec2 p, unsigned mask) {
    return First(OverlapPointAll(p, mask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 c, float radius, unsigned mask) {
    b2Vec2 v(c.x, c.y);
    float r = std::fabs(radius);
    return OverlapAll(PointProxy(&v, r), Box(c, c, r + ShapeGeometry::kTouch), mask);
}
Collider2D* Physics2D::OverlapCircle(Vec2 c, float radius, unsigned mask) {
    return First(OverlapCircleAll(c, radius, mask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 c, Vec2 size, float angle, unsigned mask) {
    Mat3 m = Mat3::TRS(c, angle, {1, 1});
    // Half sizes are made positive, so a negative size describes the same box.
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    b2Vec2 v[4];
    Vec2 lo = c, hi = c;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.Apply(corners[i]);
        v[i].Set(p.x, p.y);
        // The search box must hold the turned corners: a box of size (2, 2) at 45 degrees reaches
        // about 1.41 from its centre, not 1.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    b2DistanceProxy probe;
    probe.m_vertices = v;
    probe.m_count = 4;
    probe.m_radius = 0;
    return OverlapAll(probe, Box(lo, hi, ShapeGeometry::kTouch), mask);
}
Collider2D* Physics2D::OverlapBox(Vec2 c, Vec2 size, float angle, unsigned mask) {
    return First(OverlapBoxAll(c, size, angle, mask));
}

// The sweep behind the ray and circle casts; a ray is a circle of radius 0. `firstOnly` merely
// trims the sorted list, so it saves no testing.
std::vector<RaycastHit2D> Physics2D::Cast(Vec2 origin, float radius, Vec2 direction, float distance,
                                          unsigned mask, bool firstOnly) {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.PrepareQuery();
    std::vector<RaycastHit2D> hits;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        return hits;
    float r = std::fabs(radius);
    float len = direction.Length();
    // Written as negated comparisons so that NaN also counts as standing still. Such a cast tests
    // the start position only.
    bool still = !(len > 1e-6f) || !(distance > 0);
    Vec2 d = still ? Vec2{} : direction / len;
    // Caps an infinite distance, which would otherwise make the search box and the end point
    // non-finite.
    float maxD = still ? 0 : std::min(distance, kFar);
    b2Vec2 ov(origin.x, origin.y);
    b2DistanceProxy probe = PointProxy(&ov, r);
    b2Transform id;
    id.SetIdentity();
    w.QueryFixtures(Box(origin, origin + d * maxD, r + ShapeGeometry::kTouch), [&](b2Fixture* f) {
        Collider2D* c = Col(f);
        if (!Accept(c, mask))
            return true;
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        // Tested before the sweep, so a start inside or touching the shape gives distance 0. When
        // standing still `d` is zero, and so is the normal.
        if (ShapeGeometry::Overlap(probe, id, ShapeGeometry::Proxy(f, 0), f->GetBody()->GetTransform())) {
            h.point = h.centroid = origin;
            h.normal = -d;
            h.distance = 0;
        } else {
            float t;
            Vec2 n;
            if (still || !ShapeGeometry::Cast(f, 0, origin, d, maxD, r, t, n))
                return true;
            h.centroid = origin + d * t;
            // Steps back from the circle's centre to the surface: centroid (3, 0), normal (-1, 0)
            // and radius 0.5 give the point (3.5, 0).
            h.point = h.centroid - n * r;
            h.normal = n;
            h.distance = t;
        }
        // Measured against the length asked for, not the capped one: a hit at 4 of 10 gives 0.4.
        // An infinite length gives 0.
        h.fraction = std::isfinite(distance) && distance > 0 ? h.distance / distance : 0;
        // One hit per collider: its nearest fixture.
        auto same =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit2D& o) { return o.collider == c; });
        if (same == hits.end())
            hits.push_back(h);
        else if (h.distance < same->distance)
            *same = h;
        return true;
    });
    // Fixtures arrive in no useful order, so the nearest hit is known only after all of them are
    // seen and sorted.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
    });
    if (firstOnly && hits.size() > 1)
        hits.resize(1);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, unsigned mask) {
    auto hits = Cast(origin, 0, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, unsigned mask) {
    return Cast(origin, 0, direction, distance, mask, false);
}
// When both ends coincide the direction is zero, and only the start point is tested.
RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, unsigned mask) {
    Vec2 d = end - start;
    return Raycast(start, d, d.Length(), mask);
}
RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, unsigned mask) {
    auto hits = Cast(origin, radius, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   unsigned mask) {
    return Cast(origin, radius, direction, distance, mask, false);
}

// Finds where the ray crosses each collider's own z plane and tests that point against its shape.
// A direction of nearly zero length gives no hits.
std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(Vec3 origin, Vec3 direction, float distance,
                                                           unsigned mask) {
    std::vector<RaycastHit2D> hits;
    float len = direction.Length();
    if (!(len > 1e-6f))
        return hits;
    Vec3 d = direction * (1 / len);
    float maxD = std::min(distance, kFar);
    // Must precede the division by `d.z` below. The length is scaled by the in-plane part of the
    // unit direction.
    if (std::fabs(d.z) < 1e-6f) {
        // A ray in the plane: an ordinary 2D cast.
        return RaycastAll(origin.xy(), d.xy(), maxD * Vec2(d.x, d.y).Length(), mask);
    }
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.PrepareQuery();
    // The search box covers the ray's whole track in x and y, since the crossing point differs
    // with each collider's z.
    Vec2 a = origin.xy(), b = (origin + d * maxD).xy();
    std::vector<Collider2D*> seen;
    w.QueryFixtures(Box(a, b, ShapeGeometry::kTouch), [&](b2Fixture* f) {
        Collider2D* c = Col(f);
        if (!Accept(c, mask) || std::find(seen.begin(), seen.end(), c) != seen.end())
            return true;
        // Noted before the tests, hit or miss, because OverlapPoint already looks at all the
        // fixtures of the collider.
        seen.push_back(c);
        // From (0, 0, -8) along (0.6, 0, 0.8), a collider at z 0 gives t = 10 and the point (6,
        // 0). A negative t lies behind the origin.
        float t = (ZOf(c) - origin.z) / d.z;
        if (t < 0 || t > maxD)
            return true;
        Vec2 p = (origin + d * t).xy();
        if (!c->OverlapPoint(p))
            return true;
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.point = h.centroid = p;
        h.normal = -Vec2(d.x, d.y).Normalized();
        h.distance = t;
        h.fraction = std::isfinite(distance) && distance > 0 ? t / distance : 0;
        hits.push_back(h);
        return true;
    });
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
    });
    return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(Vec3 origin, Vec3 direction, float distance, unsigned mask) {
    auto hits = GetRayIntersectionAll(origin, direction, distance, mask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace eng
