/*
 * Cuts each triangle of a mesh on its own against a convex outline, one edge at a time. The
 * outline is first turned counter-clockwise, so the inside lies left of each edge. A triangle
 * travels through the cuts as a small convex polygon that may gain or lose corners, and what is
 * kept goes to `out` as a fan with its own vertices. An outline of fewer than three points has no
 * inside: KeepInside then adds nothing and KeepOutside copies the whole mesh.
 */
#include "engine/platform/MeshClipper.h"

#include "engine/platform/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Poly = std::vector<Vertex>;

Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    return {Vec2::Lerp(a.position, b.position, t), Color::Lerp(a.color, b.color, t),
            Vec2::Lerp(a.uv, b.uv, t)};
}

// Signed distance-like value: > 0 on the left of the directed edge p->q (inside for CCW outlines).
float Side(Vec2 p, Vec2 q, Vec2 x) {
    return Vec2::Cross(q - p, x - p);
}

// Sutherland-Hodgman against one half plane; `keepLeft` picks the side.
Poly ClipHalf(const Poly& poly, Vec2 p, Vec2 q, bool keepLeft) {
    Poly out;
    if (poly.empty())
        return out;
    out.reserve(poly.size() + 2);
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        float da = Side(p, q, a.position), db = Side(p, q, b.position);
        if (!keepLeft) {
            da = -da;
            db = -db;
        }
        // A corner exactly on the line is kept whichever side is asked for.
        if (da >= 0)
            out.push_back(a);
        // The edge crosses the line, so a corner is added at the crossing: with da = 3 and db =
        // -1, t is 0.75. The signs differ here, so the divisor cannot be zero.
        if ((da >= 0) != (db >= 0))
            out.push_back(Mix(a, b, da / (da - db)));
    }
    // Fewer than three corners enclose no area; the empty result also ends the callers' loops
    // early.
    return out.size() >= 3 ? out : Poly{};
}

void EmitFan(const Poly& poly, Mesh& out) {
    if (poly.size() < 3)
        return;
    int base = int(out.vertices.size());
    out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
    for (int i = 1; i + 1 < int(poly.size()); ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + i);
        out.indices.push_back(base + i + 1);
    }
}

std::vector<Vec2> CounterClockwise(std::span<const Vec2> convex) {
    std::vector<Vec2> c(convex.begin(), convex.end());
    if (Triangulator::SignedArea(c) < 0)
        std::reverse(c.begin(), c.end());
    return c;
}

// Each triangle is handed over as a fresh copy, which `fn` may cut freely. One or two leftover
// indices at the end are ignored.
template <class Fn> void ForEachTriangle(const Mesh& in, Fn fn) {
    for (size_t i = 0; i + 2 < in.indices.size(); i += 3)
        fn(Poly{in.vertices[size_t(in.indices[i])], in.vertices[size_t(in.indices[i + 1])],
                in.vertices[size_t(in.indices[i + 2])]});
}

} // namespace

// `in` and `out` must be different meshes, because `out` grows while `in` is still being read.
void MeshClipper::KeepInside(const Mesh& in, std::span<const Vec2> convex, Mesh& out) {
    std::vector<Vec2> c = CounterClockwise(convex);
    if (c.size() < 3)
        return;
    ForEachTriangle(in, [&](Poly poly) {
        for (size_t e = 0; e < c.size() && !poly.empty(); ++e)
            poly = ClipHalf(poly, c[e], c[(e + 1) % c.size()], true);
        EmitFan(poly, out);
    });
}

void MeshClipper::KeepOutside(const Mesh& in, std::span<const Vec2> convex, Mesh& out) {
    std::vector<Vec2> c = CounterClockwise(convex);
    if (c.size() < 3) {
        out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
        // Taken after the insertion, so the input's count is subtracted to find where its copies
        // begin.
        int base = int(out.vertices.size() - in.vertices.size());
        for (int i : in.indices)
            out.indices.push_back(base + i);
        return;
    }
    // Outside a convex outline is the union of "outside edge k but inside edges before k": disjoint
    // convex pieces, so nothing is drawn twice.
    ForEachTriangle(in, [&](Poly rest) {
        for (size_t e = 0; e < c.size() && !rest.empty(); ++e) {
            Vec2 p = c[e], q = c[(e + 1) % c.size()];
            EmitFan(ClipHalf(rest, p, q, false), out);
            rest = ClipHalf(rest, p, q, true);
        }
    });
}

// Monotone chain: after sorting by x, then y, one pass builds the lower side from left to right
// and a second builds the upper side back again. Points all on one line come out as just their two
// ends, which the clipping methods treat as having no inside.
std::vector<Vec2> MeshClipper::ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3)
        return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // A cross product of zero or less means a right turn or a straight run, so the middle
        // point is dropped and only true corners remain.
        while (k >= 2 && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // `t` keeps the second pass from popping points of the finished lower side.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again; that repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

float MeshClipper::Area(const Mesh& mesh) {
    float sum = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[size_t(mesh.indices[i])].position,
             b = mesh.vertices[size_t(mesh.indices[i + 1])].position,
             c = mesh.vertices[size_t(mesh.indices[i + 2])].position;
        // The fabs makes winding irrelevant, and triangles that overlap are each counted in full.
        sum += std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
    }
    return sum;
}

} // namespace eng
