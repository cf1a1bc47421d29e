#pragma once

#include "engine/input/Raycaster.h"

#include <functional>

namespace eng {

/// Pointer hits on 2D colliders (priority 10, after the UI). The screen point is turned into a world
/// point by the main camera; every enabled collider under it in the event mask is a hit, triggers
/// included. Its sorting order is that of the nearest Renderer on the collider's object or its
/// parents (0 without one); among equal orders the nearer z wins. The physics world registers
/// one with the event system.
class Physics2DRaycaster : public Raycaster {
public:
    int Priority() const override { return 10; }
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out) override;

    /// Layers that take pointer events; all but "Ignore Raycast" by default.
    unsigned eventMask = ~(1u << 2);
    /// Replaces the main camera's conversion (tools and tests); empty restores it.
    static void SetScreenToWorld(std::function<Vec2(Vec2)> convert);
};

} // namespace eng
