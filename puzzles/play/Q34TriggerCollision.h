#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace eng {
class Collider2D;
}

/// The watched area of a drawing level: reports when the collider it is told to watch leaves its
/// trigger. Nothing is reported while no collider is watched.
class Q34TriggerCollision : public eng::Component {
public:
    eng::Ref<eng::Collider2D> checkCollider;
    std::function<void()> triggerCallback;

    void SetCheckCollider(eng::Collider2D* collider) { checkCollider = collider; }
    void SetTriggerCallback(std::function<void()> cb) { triggerCallback = std::move(cb); }

    void OnTriggerExit2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q34TriggerCollision>& f);
};
