/*
 * Forwards trigger contacts to the level's callback as object names.
 */
#include "puzzles/play/Q18PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

ML_REGISTER_COMPONENT(Q18PlayerController);

void Q18PlayerController::Reflect(eng::Fields<Q18PlayerController>&) {}

void Q18PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->gameObject || !triggerCallback)
        return;
    // A copy runs, so the callback can replace triggerCallback without destroying the function
    // being executed.
    auto cb = triggerCallback;
    cb(other->gameObject->name);
}
