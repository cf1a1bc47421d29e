/*
 * Filters trigger entries by object name and hands the matching collider to a callback, run from a
 * copy so it may replace the member.
 */
#include "puzzles/play/Q88KnifeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

ML_REGISTER_COMPONENT(Q88KnifeController);

void Q88KnifeController::Reflect(eng::Fields<Q88KnifeController>&) {}

void Q88KnifeController::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->gameObject || other->gameObject->name != "Line(Clone)" || !triggerAction)
        return;
    auto cb = triggerAction;
    cb(other);
}
