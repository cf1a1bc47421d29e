#pragma once

#include "engine/core/Math.h"

/// Where the finger is in the world, for the drag pieces.
struct DragPointer {
    /// The screen point (game-view pixels), taken as (x, y, 0), through the main camera. False
    /// (logged once) when there is no main camera.
    static bool ToWorld(eng::Vec2 screen, eng::Vec3& world);
};
