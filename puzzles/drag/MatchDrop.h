#pragma once

#include <string>
#include <vector>

namespace eng {
class Collider2D;
}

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
};
