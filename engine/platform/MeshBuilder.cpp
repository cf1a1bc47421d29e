/*
 * Turns shapes into vertices and indexed triangles appended to a mesh, so many shapes can share
 * one mesh. Points go through `xf` first, except in AddQuad, which expects corners already in
 * screen space. Convex curved shapes then become a fan around their centre, free polygons go to
 * Triangulator, and lines become a strip of quads. New indices are offset by the vertex count
 * found at the time, so geometry already in the mesh stays valid.
 */
#include "engine/platform/MeshBuilder.h"

#include "engine/platform/Triangulator.h"

#include <cmath>

namespace eng {

namespace {

int AddVertex(Mesh& mesh, Vec2 p, Color c, Vec2 uv = {}) {
    mesh.vertices.push_back({p, c, uv});
    return int(mesh.vertices.size() - 1);
}

void AddTriangle(Mesh& mesh, int a, int b, int c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// Fan from the centroid of a convex outline already in screen space.
void AddFan(Mesh& mesh, const std::vector<Vec2>& outline, Color color) {
    if (outline.size() < 3)
        return;
    Vec2 centre;
    for (Vec2 p : outline)
        centre += p;
    centre = centre / float(outline.size());
    int c = AddVertex(mesh, centre, color);
    int first = int(mesh.vertices.size());
    for (Vec2 p : outline)
        AddVertex(mesh, p, color);
    int n = int(outline.size());
    for (int i = 0; i < n; ++i)
        AddTriangle(mesh, c, first + i, first + (i + 1) % n);
}

Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}

} // namespace

// The root of the determinant's magnitude is the geometric mean of the two axis scales: stretching
// by 4 and by 1 gives 2. A mirroring transform has a negative determinant, hence the fabs.
float MeshBuilder::Scale(const Mat3& xf) {
    return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c));
}

int MeshBuilder::ArcSegments(float radiusPixels, float radians) {
    // About 4 px per segment keeps edges smooth; bounded for tiny and huge shapes.
    float length = std::fabs(radiusPixels * radians);
    int n = int(std::ceil(length / 4.0f));
    // At least one segment per pi/8 of turn and never under 2, so a tiny quarter arc still gets 4.
    // A quarter arc of radius 100 is about 157 px long and gets 40.
    int minimum = std::max(2, int(std::ceil(std::fabs(radians) / (kPi / 8))));
    return std::clamp(n, minimum, 256);
}

void MeshBuilder::AddQuad(Mesh& mesh, const Vec2 corners[4], Color color, Rect uv, bool flipX, bool flipY) {
    float u0 = uv.x, u1 = uv.x + uv.w, v0 = uv.y + uv.h, v1 = uv.y; // v0 bottom edge, v1 top edge
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    int base = int(mesh.vertices.size());
    mesh.vertices.push_back({corners[0], color, {u0, v0}});
    mesh.vertices.push_back({corners[1], color, {u1, v0}});
    mesh.vertices.push_back({corners[2], color, {u1, v1}});
    mesh.vertices.push_back({corners[3], color, {u0, v1}});
    // Split along the other diagonal than SDL's software renderer expects of a rectangle, so it
    // never treats a turned quad as an upright copy.
    AddTriangle(mesh, base, base + 1, base + 3);
    AddTriangle(mesh, base + 1, base + 2, base + 3);
}

void MeshBuilder::AddRect(Mesh& mesh, Rect r, Color color, const Mat3& xf) {
    Vec2 c[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x + r.w, r.y + r.h}),
                 xf.Apply({r.x, r.y + r.h})};
    AddQuad(mesh, c, color);
}

void MeshBuilder::AddRoundedRect(Mesh& mesh, Rect r, float radius, Color color, const Mat3& xf) {
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f);
    if (radius <= 0) {
        AddRect(mesh, r, color, xf);
        return;
    }
    int seg = ArcSegments(radius * Scale(xf), kPi / 2);
    std::vector<Vec2> outline;
    outline.reserve(size_t(4 * (seg + 1)));
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    // The arcs start at -90, 0, 90 and 180 degrees, matching the order of `centres`, so the
    // outline runs counter-clockwise in the shape's own space. The straight sides need no points
    // of their own: they join the last point of one arc to the first of the next.
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + float(corner) * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = start + (kPi / 2) * float(i) / float(seg);
            outline.push_back(xf.Apply(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius));
        }
    }
    AddFan(mesh, outline, color);
}

void MeshBuilder::AddEllipse(Mesh& mesh, Vec2 center, Vec2 radii, Color color, const Mat3& xf) {
    // The longer radius sets the detail, so the long side of a flat ellipse does not turn coarse.
    float screenRadius = std::max(std::fabs(radii.x), std::fabs(radii.y)) * Scale(xf);
    int seg = std::max(12, ArcSegments(screenRadius, 2 * kPi));
    std::vector<Vec2> outline;
    outline.reserve(size_t(seg));
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * float(i) / float(seg);
        outline.push_back(xf.Apply(center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y}));
    }
    AddFan(mesh, outline, color);
}

bool MeshBuilder::AddPolygon(Mesh& mesh, std::span<const Vec2> outline, Color color, const Mat3& xf) {
    std::vector<Vec2> pts;
    pts.reserve(outline.size());
    for (Vec2 p : outline)
        pts.push_back(xf.Apply(p));
    int base = int(mesh.vertices.size());
    size_t before = mesh.indices.size();
    // The indices are written before their vertices exist, counting from `base`. On failure they
    // are cut back to `before`, and since vertices are added only on success, a rejected outline
    // leaves the mesh as it was.
    if (!Triangulator::Triangulate(pts, mesh.indices, base) || mesh.indices.size() == before) {
        mesh.indices.resize(before);
        return false;
    }
    for (Vec2 p : pts)
        AddVertex(mesh, p, color);
    return true;
}

void MeshBuilder::AddPolyline(Mesh& mesh, std::span<const LinePoint> input, bool loop, int capSegments,
                              const Mat3& xf) {
    float scale = Scale(xf);
    std::vector<LinePoint> pts;
    pts.reserve(input.size());
    for (const LinePoint& p : input) {
        LinePoint q{xf.Apply(p.position), std::fabs(p.width) * scale, p.color};
        // A zero-length segment has no direction to build a normal from, so points that coincide
        // on screen are merged.
        if (!pts.empty() && (pts.back().position - q.position).SqrLength() < 1e-8f) {
            pts.back() = q; // repeated point: keep the newest width and colour
            continue;
        }
        pts.push_back(q);
    }
    // A closed line may repeat its first point at the end; kept, it would make the wrap-around
    // segment zero-length.
    if (loop && pts.size() > 2 && (pts.front().position - pts.back().position).SqrLength() < 1e-8f)
        pts.pop_back();
    const size_t n = pts.size();
    // A lone point with round caps is drawn as a dot. Its position and width are already in screen
    // space, so no transform is passed on.
    if (n == 1 && capSegments > 0) {
        AddEllipse(mesh, pts[0].position, {pts[0].width * 0.5f, pts[0].width * 0.5f}, pts[0].color);
        return;
    }
    if (n < 2)
        return;
    // Closing a line of two points would only draw its one segment again, backwards.
    if (n < 3)
        loop = false;

    auto dir = [&](size_t a, size_t b) { return (pts[b].position - pts[a].position).Normalized(); };
    int first = int(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = loop || i > 0, hasNext = loop || i + 1 < n;
        Vec2 dIn = hasPrev ? dir((i + n - 1) % n, i) : dir(i, i + 1);
        Vec2 dOut = hasNext ? dir(i, (i + 1) % n) : dIn;
        Vec2 nIn = Perp(dIn), nOut = Perp(dOut);
        Vec2 miter = (nIn + nOut).Normalized();
        float half = pts[i].width * 0.5f;
        // Cosine of half the turning angle. Below 0.5 the line turns by more than 120 degrees; in
        // a full reversal the two normals cancel and leave the mitre no direction.
        float cosHalf = Vec2::Dot(miter, nOut);
        Vec2 offset;
        if (miter.SqrLength() < 0.5f || cosHalf < 0.5f) {
            // Very sharp turn: a mitre would spike, so fall back to the outgoing normal.
            offset = (hasNext ? nOut : nIn) * half;
        } else {
            // Dividing by the cosine keeps the full width along both segments: at a 90 degree turn
            // the corner sits about 1.41 * half from the point.
            offset = miter * (half / cosHalf);
        }
        AddVertex(mesh, pts[i].position + offset, pts[i].color);
        AddVertex(mesh, pts[i].position - offset, pts[i].color);
    }
    size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        // Point i owns vertices first + 2i (left of the line) and first + 2i + 1 (right). The
        // modulo joins the last pair back to the first in a loop.
        int a = first + int(2 * i), b = first + int(2 * ((i + 1) % n));
        AddTriangle(mesh, a, a + 1, b + 1);
        AddTriangle(mesh, a, b + 1, b);
    }
    if (loop || capSegments <= 0)
        return;
    // Round caps: half discs facing away from the line at both ends.
    auto cap = [&](const LinePoint& p, Vec2 outward) {
        float half = p.width * 0.5f;
        int c = AddVertex(mesh, p.position, p.color);
        Vec2 side = Perp(outward);
        int prev = -1;
        for (int s = 0; s <= capSegments; ++s) {
            // Sweeps from one side of the line through `outward` to the other, so the first and
            // last rim points land on the line's own end corners and no gap shows.
            float a = kPi * float(s) / float(capSegments);
            Vec2 q = p.position + (side * std::cos(a) + outward * std::sin(a)) * half;
            int v = AddVertex(mesh, q, p.color);
            if (prev >= 0)
                AddTriangle(mesh, c, prev, v);
            prev = v;
        }
    };
    cap(pts[0], -dir(0, 1));
    cap(pts[n - 1], dir(n - 2, n - 1));
}

} // namespace eng
