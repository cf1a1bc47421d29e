#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// Base of everything drawn in the world (sprites, lines, particles, world text). The render system
/// draws renderers by sortingOrder, then z, then hierarchy order; pointer raycasts use the same
/// order to pick the topmost object.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    /// World-space bounding box, for culling and picking. Empty when nothing is drawn.
    virtual Rect WorldBounds() const { return {}; }
};

} // namespace eng
