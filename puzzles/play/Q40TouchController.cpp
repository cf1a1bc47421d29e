/*
 * Keeps the idle going by chaining: each finished animation calls Idle, which picks the next,
 * until the component is disabled. A tap disables it first, which ends that chain, then plays the
 * sound, runs the level's callback and starts the shrink.
 */
#include "puzzles/play/Q40TouchController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"

#include <string>

ML_REGISTER_COMPONENT(Q40TouchController);

void Q40TouchController::Reflect(eng::Fields<Q40TouchController>& f) {
    f.Add("anim", &Q40TouchController::anim);
}

void Q40TouchController::Start() {
    Idle();
}

void Q40TouchController::Idle() {
    if (!IsActiveAndEnabled())
        return;
    eng::SkeletonAnimation* a = anim.Get();
    if (!a)
        return;
    // The upper bound is exclusive, so the names run from idle_chicken1 to idle_chicken3.
    std::string name = "idle_chicken" + std::to_string(eng::Random::Range(1, 4));
    // Played without looping, so its completion can pick a new one.
    if (auto entry = a->AnimationState().SetAnimation(0, name, false))
        entry->Complete = [this](eng::TrackEntry&) { Idle(); };
}

void Q40TouchController::OnPointerClick(eng::PointerEventData&) {
    // One chick is one seat: a second tap while it shrinks away must not seat another.
    SetEnabled(false);
    DragLevelKit::Sound(AudioType::TrueAnswer);
    auto cb = clickCallback;
    if (cb)
        cb();
    eng::GameObject* self = gameObject;
    eng::Tweener::Scale(self, 0.0f, 0.25f)->OnComplete([self] { self->SetActive(false); });
}
