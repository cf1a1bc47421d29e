#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <vector>

namespace eng {
class Animator;
class Collider2D;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng

/// The claw arm: swings between leftObj.x and -leftObj.x until told to stop, then its animation
/// drops it (MoveDown) and judges what its trigger met (Check). Needs an Animator with the state
/// "ArmIdle" and the bool "Open", and a trigger collider on its own object.
class Q6MoveController : public eng::Component {
public:
    eng::Ref<eng::GameObject> leftObj;
    eng::Ref<eng::GameObject> rightObj;
    /// Its local y is how far above the food the arm stops.
    eng::Ref<eng::GameObject> pointCheckY;
    eng::Ref<eng::SkeletonAnimation> catSkeleton;
    std::vector<eng::Ref<eng::GameObject>> foodObjs;
    eng::Ref<eng::GameObject> xObj;
    eng::Ref<eng::GameObject> correctObj;
    eng::Ref<eng::ParticleSystem> eff;
    eng::Ref<eng::Animator> moveAnim;
    /// World x the arm is heading for.
    float pointCheckX = 0;
    float firstPosY = 0;
    /// The last collider that entered the arm's trigger; null until one did.
    eng::Ref<eng::Collider2D> triggerCollider;
    /// True for the right food, false for a wrong one.
    std::function<void(bool)> levelCompleteCallback;

    void SetCallback(std::function<void(bool)> cb) { levelCompleteCallback = std::move(cb); }

    /// true: keep swinging (one world unit per second); false: stop and open the claw.
    void Move(bool move);
    /// Called by the arm's animation: drops the arm to the food in 0.25 s.
    void MoveDown();
    /// Called by the arm's animation: judges what the trigger met.
    void Check();

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q6MoveController>& f);
};
