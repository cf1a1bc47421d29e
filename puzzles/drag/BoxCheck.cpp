/*
 * Compares axis-aligned boxes by their corners, for overlap and for full containment.
 */
#include "puzzles/drag/BoxCheck.h"

#include "engine/physics/Collider2D.h"

namespace {
bool Inside(const eng::Bounds& box, eng::Vec2 p) {
    eng::Vec2 lo = box.min(), hi = box.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}
} // namespace

bool BoxCheck::Overlap(const eng::Bounds& a, const eng::Bounds& b) {
    eng::Vec2 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y;
}

// Two corners are enough for axis-aligned boxes: with outer 0 to 4 on both axes, inner 1 to 4 is
// contained and inner 1 to 5 is not.
bool BoxCheck::FullyContains(const eng::Bounds& outer, const eng::Bounds& inner) {
    return Inside(outer, inner.max()) && Inside(outer, inner.min());
}

// The null tests come first, so bounds() is not called on a missing collider.
bool BoxCheck::Overlap(const eng::Collider2D* a, const eng::Collider2D* b) {
    return a && b && Overlap(a->bounds(), b->bounds());
}

bool BoxCheck::FullyContains(const eng::Collider2D* outer, const eng::Collider2D* inner) {
    return outer && inner && FullyContains(outer->bounds(), inner->bounds());
}
