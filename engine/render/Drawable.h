#pragma once

#include "engine/render/RenderContext.h"

namespace eng {

/// Implemented next to `Renderer` by every component that draws in the world; the render system
/// calls Draw in sorting order for those that are active and enabled.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(const RenderContext& context) = 0;
};

} // namespace eng
