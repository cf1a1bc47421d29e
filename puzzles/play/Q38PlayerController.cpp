/*
 * Funnels solid and trigger contacts through Report, which applies one set of filters and hands
 * the level the other object's name with a flag for the kind of contact.
 */
#include "puzzles/play/Q38PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

ML_REGISTER_COMPONENT(Q38PlayerController);

void Q38PlayerController::Reflect(eng::Fields<Q38PlayerController>&) {}

void Q38PlayerController::OnCollisionEnter2D(const eng::Collision2D& collision) {
    Report(collision.gameObject, true);
}

void Q38PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
    // A null collider becomes a null object, which Report drops.
    Report(other ? other->gameObject : nullptr, false);
}

void Q38PlayerController::Report(const eng::GameObject* other, bool enter) {
    // Contact reports reach disabled components too; a disabled player has finished.
    if (!enabled() || !other || other->name == "Line(Clone)" || !collisionCallback)
        return;
    // Copied so the callback may replace itself.
    auto cb = collisionCallback;
    cb(other->name, enter);
}
