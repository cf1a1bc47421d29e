#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {

class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    int sortingOrder = 0; ///< higher is on top
    float depth = 0;      ///< hierarchy draw index within the raycaster; higher is on top
    Vec2 worldPosition;
    int raycasterPriority = 0;
};

/// A source of pointer hits: the UI canvas (priority 0, asked first) and 2D colliders (priority
/// 10). Register with EventSystem::AddRaycaster; unregister before destruction.
class Raycaster {
public:
    virtual ~Raycaster() = default;
    virtual int Priority() const = 0;
    /// Appends every object under `screen` (game-view pixels, bottom-left origin).
    virtual void Raycast(Vec2 screen, std::vector<RaycastResult>& out) = 0;
};

} // namespace eng
