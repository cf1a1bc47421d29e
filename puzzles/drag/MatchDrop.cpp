#include "puzzles/drag/MatchDrop.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"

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
        if (first < 0)
            first = static_cast<int>(i);
    }
    return first;
}

void MatchDrop::ClearLanding(const Q9DragController* piece, eng::Vec3 at,
                             const std::vector<Q9DragController*>& pieces) {
    eng::Collider2D* own = DragLevelKit::ColliderOf(piece);
    if (!own || !own->IsActiveAndEnabled())
        return;
    eng::Bounds landed = own->bounds();
    landed.center = at.xy() + (landed.center - own->transform().Position().xy());
    for (Q9DragController* other : pieces) {
        eng::Collider2D* c = DragLevelKit::ColliderOf(other);
        if (!other || other == piece || !other->enabled() || !c || !c->IsActiveAndEnabled())
            continue;
        if (BoxCheck::Overlap(landed, c->bounds()))
            other->MoveToOriginal(true, nullptr);
    }
}
