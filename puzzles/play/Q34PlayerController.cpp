/*
 * Filters trigger contacts down to drawn lines, then changes the character's look before telling
 * the level, so the callback finds the picture already hidden.
 */
#include "puzzles/play/Q34PlayerController.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Q34PlayerController);

void Q34PlayerController::Reflect(eng::Fields<Q34PlayerController>& f) {
    f.Add("isZebra", &Q34PlayerController::isZebra);
    f.Add("anim", &Q34PlayerController::anim);
    f.Add("sprite", &Q34PlayerController::sprite);
    f.Add("deadEff", &Q34PlayerController::deadEff);
}

void Q34PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
    // The name must match exactly: an object called "Line" is ignored.
    if (!other || !other->gameObject || other->gameObject->name != "Line(Clone)")
        return;
    DragLevelKit::Play(deadEff);
    if (eng::SkeletonAnimation* a = anim.Get())
        a->gameObject->SetActive(false);
    if (eng::SpriteRenderer* s = sprite.Get())
        s->gameObject->SetActive(false);
    if (callback) {
        // The copy keeps the running function alive if the level sets a new one from inside it.
        auto cb = callback;
        cb(isZebra);
    }
}
