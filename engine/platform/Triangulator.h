#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace eng {

/// Splits a simple polygon (convex or concave, either winding) into triangles by ear clipping.
class Triangulator {
public:
    /// Appends triangles as indices into `polygon` (offset by `base`). Duplicate and collinear
    /// points are tolerated; a self-intersecting outline still yields triangles that cover most of
    /// it instead of nothing. Returns false for fewer than three distinct points or zero area.
    static bool Triangulate(std::span<const Vec2> polygon, std::vector<int>& indices, int base = 0);

    /// Signed area: positive for counter-clockwise points (y up).
    static float SignedArea(std::span<const Vec2> polygon);
};

} // namespace eng
