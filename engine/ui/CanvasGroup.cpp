/*
 * Answers whether a UI object may react to input by checking the groups on it and on its
 * ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    // One blocking group is enough; an inner interactable group cannot override it. A null `obj`
    // gives true.
    for (const GameObject* o = obj; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable)
                return false;
    return true;
}

} // namespace eng
