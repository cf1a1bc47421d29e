/*
 * Filters trigger exits down to one watched object and passes them to the level's callback.
 */
#include "puzzles/play/Q34TriggerCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

ML_REGISTER_COMPONENT(Q34TriggerCollision);

void Q34TriggerCollision::Reflect(eng::Fields<Q34TriggerCollision>&) {}

void Q34TriggerCollision::OnTriggerExit2D(eng::Collider2D* other) {
    eng::Collider2D* watched = checkCollider.Get();
    // Objects are compared, not colliders, so another collider on the watched object counts too.
    if (!watched || !other || other->gameObject != watched->gameObject || !triggerCallback)
        return;
    auto cb = triggerCallback;
    cb();
}
