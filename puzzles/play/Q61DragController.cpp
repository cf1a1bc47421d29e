/*
 * Forwards each collision start to the level's callback, run from a copy so the call may replace
 * the member.
 */
#include "puzzles/play/Q61DragController.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Q61DragController);

void Q61DragController::Reflect(eng::Fields<Q61DragController>&) {}

void Q61DragController::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (checkCollisionCallback) {
        auto cb = checkCollisionCallback;
        cb(collision);
    }
}
