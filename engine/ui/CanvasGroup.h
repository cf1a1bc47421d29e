#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

/// Fades and switches off a whole UI subtree: `alpha` multiplies every graphic below (nested
/// groups multiply), `interactable` false makes every button and slider below ignore the pointer
/// and show its disabled look, `blocksRaycasts` false lets the pointer through the subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// False when an enabled group on `obj` or above it is not interactable.
    static bool AllowsInteraction(const GameObject* obj);

    static void Reflect(Fields<CanvasGroup>& f);
};

} // namespace eng
