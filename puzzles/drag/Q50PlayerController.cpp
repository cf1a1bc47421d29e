/*
 * Answers a solid hit by a matching object: the puff plays, both objects are deactivated and the
 * callback learns which kind of figure was hit.
 */
#include "puzzles/drag/Q50PlayerController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"

#include <string>

ML_REGISTER_COMPONENT(Q50PlayerController);

void Q50PlayerController::Reflect(eng::Fields<Q50PlayerController>& f) {
    f.Add("isPlayer", &Q50PlayerController::isPlayer);
    f.Add("dieEff", &Q50PlayerController::dieEff);
    f.Add("anim", &Q50PlayerController::anim);
}

void Q50PlayerController::OnCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject;
    if (!other || other->name.find("PointCheckOverlap") == std::string::npos)
        return;
    // The puff stays where the figure stood even though the figure itself goes.
    DragLevelKit::PlayAt(dieEff, transform().Position());
    other->SetActive(false);
    gameObject->SetActive(false);
    // Reported last, so the callback finds both objects already hidden. It runs from a copy and
    // may therefore replace `collisionCallback`.
    if (collisionCallback) {
        auto cb = collisionCallback;
        cb(isPlayer);
    }
}
