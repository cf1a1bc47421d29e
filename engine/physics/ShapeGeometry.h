#pragma once

#include "engine/core/Math.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_math.h>

#include <vector>

class b2Fixture;

namespace eng {

/// Exact shape tests shared by triggers, queries and the collider builders. Polygons count without
/// Box2D's collision skin, so touching means touching; circles and rounded segments with their
/// radius.
class ShapeGeometry {
public:
    /// Distance at or below which two shapes count as touching, world units.
    static constexpr float kTouch = 1e-4f;
    /// Points closer than this are merged when shapes are built (Box2D needs distinct vertices).
    static constexpr float kWeld = 0.005f;

    /// The proxy of one child of a fixture, with its true rounding radius.
    static b2DistanceProxy Proxy(const b2Fixture* f, int child);
    /// True radius of a fixture's shape (polygons 0).
    static float Radius(const b2Fixture* f);
    static bool Overlap(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
                        const b2Transform& xb);
    static bool Overlap(const b2Fixture* fa, int ca, const b2Fixture* fb, int cb);
    /// World box of a fixture child without the polygon skin.
    static b2AABB TightAABB(const b2Fixture* f, int child);

    /// Sweeps a circle of radius `r` (0 for a ray) from `origin` along unit `dir` up to `maxDist`
    /// against a fixture child. Starting outside only; on a hit sets the travel `t` and the surface
    /// normal.
    static bool Cast(const b2Fixture* f, int child, Vec2 origin, Vec2 dir, float maxDist, float r, float& t,
                     Vec2& normal);

    /// Convex hull (counter-clockwise) of points, with near points merged; empty when the points
    /// span no area worth simulating.
    static std::vector<Vec2> Hull(const std::vector<Vec2>& pts);
    /// Splits a simple polygon (either winding) into convex pieces of at most 8 vertices.
    static void ConvexPieces(const std::vector<Vec2>& polygon, std::vector<std::vector<Vec2>>& out);
    static float SignedArea(const std::vector<Vec2>& pts);
};

} // namespace eng
