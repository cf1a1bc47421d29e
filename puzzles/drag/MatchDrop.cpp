/*
 * Finds the target under a dropped piece in one pass over the list, with the last contact's name
 * settling ties.
 */
#include "puzzles/drag/MatchDrop.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/BoxCheck.h"

int MatchDrop::TargetUnder(const eng::Collider2D* piece, const std::vector<eng::Collider2D*>& targets,
                           const std::string& lastContact) {
    if (!piece || !piece->IsActiveAndEnabled())
        return -1;
    int first = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        const eng::Collider2D* t = targets[i];
        // A disabled collider answers an empty box at the origin, which must not count.
        if (!t || !t->IsActiveAndEnabled() || !BoxCheck::Overlap(piece, t))
            continue;
        if (!lastContact.empty() && t->gameObject->name == lastContact)
            return static_cast<int>(i);
        // Remembered rather than returned, since a later target may carry the contact's name: with
        // targets 1 and 3 overlapped and 3 named, the answer is 3.
        if (first < 0)
            first = static_cast<int>(i);
    }
    return first;
}
