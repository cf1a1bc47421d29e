/*
 * Plays the bounce on each trigger entry, then hands the collider to the callback.
 */
#include "puzzles/drag/Q39PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Q39PlayerController);

void Q39PlayerController::Reflect(eng::Fields<Q39PlayerController>& f) {
    f.Add("anim", &Q39PlayerController::anim);
}

void Q39PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
    if (eng::Animator* a = anim.Get())
        a->Play("Bouncing");
    if (collisionCallback) {
        // The copy keeps the running function alive if it replaces `collisionCallback`.
        auto cb = collisionCallback;
        cb(other);
    }
}
