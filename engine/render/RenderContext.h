#pragma once

#include "engine/core/Math.h"

namespace eng {

class Camera;
class RenderDevice;

/// What a renderer needs to draw itself in one frame.
struct RenderContext {
    RenderDevice& device;
    const Camera& camera;
    Mat3 worldToScreen;        ///< world units to game-view pixels (bottom-left origin)
    float pixelsPerUnit = 100; ///< game-view pixels per world unit at this camera's size
};

} // namespace eng
