#pragma once

#include "engine/physics/Bounds.h"

namespace eng {
class Collider2D;
}

/// The two tests levels use to decide whether a dropped piece lies on its check point. Both work
/// on the axis-aligned world boxes the colliders report.
struct BoxCheck {
    /// On each axis a's minimum is at most b's maximum and a's maximum at least b's minimum: boxes
    /// whose edges only touch count as overlapping.
    static bool Overlap(const eng::Bounds& a, const eng::Bounds& b);
    /// Both the minimum and the maximum corner of `inner` lie inside `outer` (edges included).
    static bool FullyContains(const eng::Bounds& outer, const eng::Bounds& inner);

    /// The same on two colliders' boxes. False when either is missing.
    static bool Overlap(const eng::Collider2D* a, const eng::Collider2D* b);
    static bool FullyContains(const eng::Collider2D* outer, const eng::Collider2D* inner);
};
