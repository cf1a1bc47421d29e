#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Collider2D;
}
class Q9DragController;

/// Where a dropped piece of the matching levels lies when the finger lifts. Contact reports alone
/// can be a step old, and the latest one may be about a neighbour the piece has already left, so the
/// piece's box is tested against the targets as they are now; the latest contact only decides
/// between two targets the piece covers at once.
struct MatchDrop {
    /// Index in `targets` of the enabled target under `piece`: the one named `lastContact` when the
    /// piece's box overlaps it, else the first in list order whose box the piece's overlaps; -1 for
    /// none.
    static int TargetUnder(const eng::Collider2D* piece, const std::vector<eng::Collider2D*>& targets,
                           const std::string& lastContact);
    /// Before `piece` settles with its centre at `at`: every other loose piece (drag still
    /// enabled) that it would cover there flies home, so none lies hidden under a placed one.
    static void ClearLanding(const Q9DragController* piece, eng::Vec3 at,
                             const std::vector<Q9DragController*>& pieces);
};
