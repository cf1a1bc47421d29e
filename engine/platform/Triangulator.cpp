#include "engine/platform/Triangulator.h"

#include <cmath>

namespace eng {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Inclusive of the edges, so a reflex vertex touching an ear's border blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

} // namespace

float Triangulator::SignedArea(std::span<const Vec2> polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i)
        area += Vec2::Cross(polygon[i], polygon[(i + 1) % n]);
    return area * 0.5f;
}

bool Triangulator::Triangulate(std::span<const Vec2> polygon, std::vector<int>& indices, int base) {
    const size_t n = polygon.size();
    if (n < 3)
        return false;
    float area = SignedArea(polygon);
    if (std::fabs(area) < 1e-9f)
        return false;

    // Work on a counter-clockwise index ring without repeated neighbours.
    std::vector<int> ring;
    ring.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        int i = int(area > 0 ? k : n - 1 - k);
        if (!ring.empty() && (polygon[size_t(ring.back())] - polygon[size_t(i)]).SqrLength() < 1e-12f)
            continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 &&
           (polygon[size_t(ring.front())] - polygon[size_t(ring.back())]).SqrLength() < 1e-12f)
        ring.pop_back();
    if (ring.size() < 3)
        return false;

    // Scale-aware tolerance so tiny and huge polygons behave alike.
    float extent = 0;
    for (Vec2 p : polygon)
        extent = std::max(extent, std::max(std::fabs(p.x), std::fabs(p.y)));
    const float eps = 1e-7f * std::max(1.0f, extent * extent);

    auto at = [&](size_t k) { return polygon[size_t(ring[k % ring.size()])]; };
    size_t misses = 0, k = 0;
    while (ring.size() > 3) {
        size_t m = ring.size();
        size_t ip = (k + m - 1) % m, ic = k % m, in = (k + 1) % m;
        Vec2 a = at(ip), b = at(ic), c = at(in);
        float turn = Cross(a, b, c);
        bool ear = false;
        if (std::fabs(turn) <= eps) {
            // Collinear middle point: drop it without a triangle.
            ring.erase(ring.begin() + long(ic));
            misses = 0;
            continue;
        }
        if (turn > 0) {
            ear = true;
            for (size_t j = 0; j < m && ear; ++j) {
                if (j == ip || j == ic || j == in)
                    continue;
                Vec2 p = at(j);
                if ((p - a).SqrLength() < 1e-12f || (p - b).SqrLength() < 1e-12f ||
                    (p - c).SqrLength() < 1e-12f)
                    continue;
                ear = !InTriangle(p, a, b, c, eps);
            }
        }
        // After a full lap without an ear the outline crosses itself: clip the next convex corner
        // anyway so something sensible is drawn.
        if (ear || (misses >= m && turn > 0)) {
            indices.push_back(base + ring[ip]);
            indices.push_back(base + ring[ic]);
            indices.push_back(base + ring[in]);
            ring.erase(ring.begin() + long(ic));
            misses = 0;
            k = ip;
            continue;
        }
        ++misses;
        if (misses > 2 * m) {
            // Nothing convex left: fan the remainder.
            for (size_t j = 1; j + 1 < ring.size(); ++j) {
                indices.push_back(base + ring[0]);
                indices.push_back(base + ring[j]);
                indices.push_back(base + ring[j + 1]);
            }
            return true;
        }
        k = ic + 1;
    }
    if (std::fabs(Cross(at(0), at(1), at(2))) > eps) {
        indices.push_back(base + ring[0]);
        indices.push_back(base + ring[1]);
        indices.push_back(base + ring[2]);
    }
    return true;
}

} // namespace eng
