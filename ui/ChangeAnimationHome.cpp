/*
 * Picks a random idle animation for the linked skeleton when the component starts and loops it on
 * track 0.
 */
#include "ui/ChangeAnimationHome.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include <string>

ML_REGISTER_COMPONENT(ChangeAnimationHome);

void ChangeAnimationHome::Reflect(eng::Fields<ChangeAnimationHome>& f) {
    f.Add("anim", &ChangeAnimationHome::anim);
}

void ChangeAnimationHome::Start() {
    eng::SkeletonAnimation* a = anim.Get();
    if (!a)
        return;
    int n = eng::Random::Range(0, 3);
    // The names count from 1, so n = 0 plays idle1.
    a->AnimationState().SetAnimation(0, "idle" + std::to_string(n + 1), true);
}
