#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace eng {
class Collider2D;
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng

class Q37DragController;

/// Slide the piece sideways until it touches the goal; the first touch wins. Cannot be lost.
class Level37 : public LevelMapBase {
public:
    eng::Ref<Q37DragController> dragObj;
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<eng::Collider2D> checkPoint;
    /// Celebration at the goal; may be unset.
    eng::Ref<eng::ParticleSystem> winEff;

    void CheckCollision(const std::string& name);

    void Start() override;
    static void Reflect(eng::Fields<Level37>& f);
};
