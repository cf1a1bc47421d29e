/*
 * Answers contact questions about Box2D fixtures and turns point lists into polygons that Box2D
 * can take. Overlap measures the gap between two distance proxies, while Cast moves a shape into
 * world space, grows it by the swept radius and lets the ray helpers offer their hits to a Best,
 * which keeps the nearest. On the building side, ConvexPieces cleans and orients an outline, cuts
 * it up and passes each part through Hull, which decides whether the part is kept. Nothing is
 * stored between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}
// A quarter turn clockwise, so an edge of a counter-clockwise outline gives its outward side: the
// bottom edge (1, 0) becomes (0, -1).
Vec2 Perp(Vec2 v) {
    return {v.y, -v.x};
}

// Solves for the nearer crossing and needs a unit `d`, since the squared term has no factor. From
// (0, 0) along (1, 0) at centre (5, 0) with radius 2: b = -5, cc = 21, disc = 4, so the hit is at
// 5 - 2 = 3. The outputs are written only on a hit.
bool RayCircle(Vec2 o, Vec2 d, float maxDist, Vec2 c, float radius, float& t, Vec2& normal) {
    Vec2 m = o - c;
    float b = Vec2::Dot(m, d);
    float cc = Vec2::Dot(m, m) - radius * radius;
    // Outside and heading away, both crossings lie behind the start; the clamp below would
    // otherwise report them as a hit at 0.
    if (cc > 0 && b > 0)
        return false;
    float disc = b * b - cc;
    if (disc < 0)
        return false;
    float hit = std::max(0.0f, -b - std::sqrt(disc));
    if (hit > maxDist)
        return false;
    t = hit;
    Vec2 n = (o + d * hit - c);
    // A hit point on the centre itself has no direction to the surface, so the normal faces back
    // along the ray.
    normal = n.Length() > 1e-7f ? n.Normalized() : -d;
    return true;
}

/// Front face of the line through a-b pushed out by `n` (unit, outward), hit from outside only.
bool RaySide(Vec2 o, Vec2 d, float maxDist, Vec2 a, Vec2 b, Vec2 n, float& t) {
    float denom = Vec2::Dot(n, d);
    // Parallel rays and rays leaving through the back stop here, which also keeps the divisor away
    // from zero.
    if (denom >= -1e-9f)
        return false;
    float hit = Vec2::Dot(n, a - o) / denom;
    if (hit < 0 || hit > maxDist)
        return false;
    Vec2 p = o + d * hit, e = b - a;
    float len2 = e.SqrLength();
    // Fraction along the side, 0 at `a` and 1 at `b`; a side without length counts as 0 instead of
    // dividing by zero.
    float s = len2 > 0 ? Vec2::Dot(p - a, e) / len2 : 0;
    if (s < 0 || s > 1)
        return false;
    t = hit;
    return true;
}

// On equal distances the first offer stays, so the order of the tests decides the normal.
struct Best {
    float t = 0;
    Vec2 n;
    bool hit = false;
    void Offer(float ct, Vec2 cn) {
        if (!hit || ct < t) {
            t = ct;
            n = cn;
            hit = true;
        }
    }
};

/// Ray against a convex polygon rounded by `r` (r may be 0).
void RayRoundedPolygon(Vec2 o, Vec2 d, float maxDist, const std::vector<Vec2>& v, float r, Best& best) {
    // The grown outline is each side shifted outward plus a circle on each corner. For the square
    // (0, 0) to (1, 1) with r = 0.5, a ray from (-2, 0.5) along +x meets the left side at x =
    // -0.5, so t = 1.5.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = v[i], b = v[(i + 1) % n];
        Vec2 nn = Perp(b - a).Normalized(); // outward for counter-clockwise vertices
        float t;
        if (RaySide(o, d, maxDist, a + nn * r, b + nn * r, nn, t))
            best.Offer(t, nn);
        if (r > 0) {
            Vec2 cn;
            if (RayCircle(o, d, maxDist, a, r, t, cn))
                best.Offer(t, cn);
        }
    }
}

/// Ray against a segment rounded by `r`, from either side.
void RayCapsule(Vec2 o, Vec2 d, float maxDist, Vec2 a, Vec2 b, float r, Best& best) {
    Vec2 nn = Perp(b - a).Normalized();
    float t;
    // Without a radius there are no end caps to test. RaySide sees front faces only, so both
    // normals are tried; a ray running along the segment misses.
    if (r <= 1e-7f) {
        for (Vec2 side : {nn, -nn})
            if (RaySide(o, d, maxDist, a, b, side, t))
                best.Offer(t, side);
        return;
    }
    for (Vec2 side : {nn, -nn})
        if (RaySide(o, d, maxDist, a + side * r, b + side * r, side, t))
            best.Offer(t, side);
    Vec2 cn;
    if (RayCircle(o, d, maxDist, a, r, t, cn))
        best.Offer(t, cn);
    if (RayCircle(o, d, maxDist, b, r, t, cn))
        best.Offer(t, cn);
}

// Looks only at the turn at each corner, so the outline must already be simple and
// counter-clockwise. The small tolerance lets straight corners pass.
bool IsConvexCcw(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (Vec2::Cross(b - a, c - b) < -1e-9f)
            return false;
    }
    return true;
}

// Needs a counter-clockwise triangle; points on its border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}
} // namespace

float ShapeGeometry::Radius(const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    return s->GetType() == b2Shape::e_polygon ? 0.0f : s->m_radius;
}

b2DistanceProxy ShapeGeometry::Proxy(const b2Fixture* f, int child) {
    b2DistanceProxy p;
    p.Set(f->GetShape(), child);
    // Set has just copied the shape's own radius, which includes the skin for polygons, so the
    // replacement must come after it.
    p.m_radius = Radius(f);
    return p;
}

bool ShapeGeometry::Overlap(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
                            const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    // The radii come off the measured gap, which stops at 0: circles of radius 1 and 0.5 with
    // centres 1.6 apart give 0.1 and do not touch.
    in.useRadii = true;
    b2SimplexCache cache;
    // b2Distance reads the count before it writes the cache, so it must start at zero.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance <= kTouch;
}

bool ShapeGeometry::Overlap(const b2Fixture* fa, int ca, const b2Fixture* fb, int cb) {
    return Overlap(Proxy(fa, ca), fa->GetBody()->GetTransform(), Proxy(fb, cb),
                   fb->GetBody()->GetTransform());
}

b2AABB ShapeGeometry::TightAABB(const b2Fixture* f, int child) {
    b2AABB box;
    const b2Transform& xf = f->GetBody()->GetTransform();
    f->GetShape()->ComputeAABB(&box, xf, child);
    // ComputeAABB widens a polygon's box by its skin, so the same amount is taken off each side
    // again.
    if (f->GetShape()->GetType() == b2Shape::e_polygon) {
        float r = f->GetShape()->m_radius;
        box.lowerBound += b2Vec2(r, r);
        box.upperBound -= b2Vec2(r, r);
    }
    return box;
}

// Sweeping a disc equals casting its centre at a shape grown by `r`: radius 0.5 against a circle
// of radius 1 becomes a ray against radius 1.5. On a miss `t` and `normal` keep their old values.
bool ShapeGeometry::Cast(const b2Fixture* f, int child, Vec2 o, Vec2 d, float maxDist, float r, float& t,
                         Vec2& normal) {
    const b2Shape* s = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    Best best;
    switch (s->GetType()) {
    case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        Vec2 n;
        float ct;
        if (RayCircle(o, d, maxDist, V(b2Mul(xf, c->m_p)), c->m_radius + r, ct, n))
            best.Offer(ct, n);
        break;
    }
    case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(s);
        std::vector<Vec2> v(p->m_count);
        for (int i = 0; i < p->m_count; ++i)
            v[i] = V(b2Mul(xf, p->m_vertices[i]));
        RayRoundedPolygon(o, d, maxDist, v, r, best);
        break;
    }
    case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        RayCapsule(o, d, maxDist, V(b2Mul(xf, e->m_vertex1)), V(b2Mul(xf, e->m_vertex2)), e->m_radius + r,
                   best);
        break;
    }
    default: {
        (void)child;
        break;
    }
    }
    if (!best.hit)
        return false;
    t = best.t;
    normal = best.n;
    return true;
}

// Positive for counter-clockwise, negative for clockwise, 0 for an empty list. The unit square
// taken counter-clockwise gives (0 + 1 + 1 + 0) / 2 = 1.
float ShapeGeometry::SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

std::vector<Vec2> ShapeGeometry::Hull(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in) {
        // One bad coordinate rejects the whole input, because NaN would break the ordering that
        // std::sort relies on.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return {};
        bool near = false;
        for (Vec2 q : pts)
            near = near || (p - q).SqrLength() < kWeld * kWeld;
        if (!near)
            pts.push_back(p);
    }
    if (pts.size() < 3)
        return {};
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The two passes below write fewer than twice the number of points, so the buffer cannot
    // overflow.
    std::vector<Vec2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Drops the last point unless the new one makes a left turn. Straight runs go too: (0, 0),
        // (1, 0), (2, 0) keeps only its ends.
        while (k >= 2 && Vec2::Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // Walks back for the upper side. The rightmost point already ends the lower side, so the walk
    // starts one before it, and `lower` keeps it from being popped.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Vec2::Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The upper side ends on the first point again, so that repeat is cut off.
    h.resize(k - 1);
    // Box2D refuses slivers: ask for a real area.
    if (h.size() < 3 || SignedArea(h) < 1e-5f)
        return {};
    return h;
}

// Appends to `out` without clearing it, and adds nothing when fewer than three distinct points
// remain.
void ShapeGeometry::ConvexPieces(const std::vector<Vec2>& polygon, std::vector<std::vector<Vec2>>& out) {
    std::vector<Vec2> p;
    for (Vec2 v : polygon)
        if (p.empty() || (v - p.back()).SqrLength() >= kWeld * kWeld)
            p.push_back(v);
    // An outline closed by repeating its first point loses the repeat here; the loop above
    // compares only neighbours in the list.
    while (p.size() > 1 && (p.front() - p.back()).SqrLength() < kWeld * kWeld)
        p.pop_back();
    if (p.size() < 3)
        return;
    // The convexity test and the ear clipping both read a left turn as an outward corner, so the
    // winding is fixed first.
    if (SignedArea(p) < 0)
        std::reverse(p.begin(), p.end());
    auto emit = [&out](std::vector<Vec2> piece) {
        auto h = Hull(piece);
        if (!h.empty())
            out.push_back(std::move(h));
    };
    if (IsConvexCcw(p)) {
        if (p.size() <= 8) {
            emit(p);
            return;
        }
        // A fan of pieces that share the first vertex.
        for (size_t i = 1; i + 1 < p.size(); i += 6) {
            // Each piece takes up to seven points but the start moves by six, so neighbours share
            // an edge: ten points give 0, 1 to 7 and then 0, 7, 8, 9.
            std::vector<Vec2> piece{p[0]};
            for (size_t j = i; j < std::min(p.size(), i + 7); ++j)
                piece.push_back(p[j]);
            emit(piece);
        }
        return;
    }
    // Ear clipping for concave outlines.
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    size_t guard = idx.size() * idx.size() + 10;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            // A corner that is straight or turns inward cannot be an ear.
            if (Vec2::Cross(b - a, c - b) <= 0)
                continue;
            bool empty = true;
            for (size_t j : idx)
                if (j != ia && j != ib && j != ic && InTriangle(p[j], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            emit({a, b, c});
            // Cutting the corner joins its two neighbours. The indices shift, so the search starts
            // over from the front.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // self-intersecting outline: keep what was found
    }
    if (idx.size() == 3)
        emit({p[idx[0]], p[idx[1]], p[idx[2]]});
}

} // namespace eng
