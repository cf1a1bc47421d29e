#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class SkeletonAnimation;
}

/// The home screen's character: one of its idle animations, idle1 to idle3, looping.
class ChangeAnimationHome : public eng::Component {
public:
    eng::Ref<eng::SkeletonAnimation> anim;

    void Start() override;
    static void Reflect(eng::Fields<ChangeAnimationHome>& f);
};
