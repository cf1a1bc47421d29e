#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collision2D.h"

#include <functional>

/// Sits on the pad of the prepare-and-play levels: every solid collision of its object is handed
/// to the level through the callback (when one is set).
class Q61DragController : public eng::Component {
public:
    std::function<void(const eng::Collision2D&)> checkCollisionCallback;

    void SetDragCallback(std::function<void(const eng::Collision2D&)> callback) {
        checkCollisionCallback = std::move(callback);
    }
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    static void Reflect(eng::Fields<Q61DragController>& f);
};
