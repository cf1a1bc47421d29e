#pragma once

#include "engine/core/Math.h"

namespace eng {

/// An axis-aligned box in world units. Edges are inclusive: boxes that only touch intersect, and a
/// point on the edge is contained.
struct Bounds {
    Vec2 center;
    Vec2 extents; ///< half the size

    static Bounds FromMinMax(Vec2 min, Vec2 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    Vec2 size() const { return extents * 2; }

    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    /// True when `other` lies wholly inside (both its corners contained).
    bool Contains(const Bounds& other) const { return Contains(other.min()) && Contains(other.max()); }
    bool Intersects(const Bounds& o) const {
        Vec2 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
    }
    /// Grows the box to hold `p`.
    void Encapsulate(Vec2 p) {
        Vec2 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        *this = FromMinMax(lo, hi);
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace eng
