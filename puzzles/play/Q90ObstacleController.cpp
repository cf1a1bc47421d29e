/*
 * Moves an obstacle to its target with a linear tween begun in Start, and ends it on a trigger
 * entry, telling the level whether the player was hit.
 */
#include "puzzles/play/Q90ObstacleController.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Q90ObstacleController);

void Q90ObstacleController::Reflect(eng::Fields<Q90ObstacleController>& f) {
    f.Add("deadEff", &Q90ObstacleController::deadEff);
    f.Add("targetMove", &Q90ObstacleController::targetMove);
}

void Q90ObstacleController::Start() {
    if (eng::GameObject* target = targetMove.Get()) {
        eng::Vec3 to = target->transform.Position();
        // Keeps the obstacle's own depth; only x and y follow the target.
        to.z = transform().Position().z;
        eng::Tweener::Move(gameObject, to, kMoveSeconds)->SetEase(eng::Ease::Linear);
    }
}

void Q90ObstacleController::OnTriggerEnter2D(eng::Collider2D* other) {
    // The object is inactive after a hit, so a further entry is not reported again.
    if (!other || !other->gameObject || !gameObject->ActiveInHierarchy())
        return;
    bool isPlayer = other->gameObject->name == "Player";
    DragLevelKit::PlayAt(deadEff, transform().Position());
    // Ends the flight before the level hears of the hit.
    eng::Tweener::Kill(gameObject);
    if (callback) {
        auto cb = callback;
        cb(isPlayer);
    }
    gameObject->SetActive(false);
}
