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
class Q9DragController;

/// Drop the one piece on the zombie: the zombie falls and vanishes in smoke, the family cheers and
/// the level is won. A drop anywhere else leaves the piece where it was let go.
class Level105 : public LevelMapBase {
public:
    eng::Ref<Q9DragController> drag;
    eng::Ref<eng::Collider2D> checkPoint;
    eng::Ref<eng::ParticleSystem> deadEff;
    eng::Ref<eng::SkeletonAnimation> zombieAnim;
    eng::Ref<eng::SkeletonAnimation> manAnim;
    eng::Ref<eng::SkeletonAnimation> womanAnim;
    /// The piece touches the target.
    bool enterCollision = false;

    void Start() override;
    static void Reflect(eng::Fields<Level105>& f);

    /// World units a second the zombie shambles towards the man, and how far from him it stops.
    static constexpr float kShambleSpeed = 0.12f;
    static constexpr float kReach = 1.3f;

private:
    /// Walks the zombie towards the family; there it lunges on the spot.
    void Shamble();
    void OnTrigger(const std::string& colliderName, bool enter);
    void OnEndDrag(int index);
    void ZombieDown();
    bool dropped_ = false;
};
