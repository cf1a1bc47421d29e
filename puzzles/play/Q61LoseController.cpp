/*
 * Reports the name of an object entering the trigger, through a callback, while the reflected
 * switch is on.
 */
#include "puzzles/play/Q61LoseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

ML_REGISTER_COMPONENT(Q61LoseController);

void Q61LoseController::Reflect(eng::Fields<Q61LoseController>& f) {
    f.Add("isCheckCollision", &Q61LoseController::isCheckCollision);
}

void Q61LoseController::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!isCheckCollision || !other || !checkCollisionCallback)
        return;
    // The copy stays valid if the level replaces the callback during the call.
    auto cb = checkCollisionCallback;
    cb(other->gameObject->name);
}
