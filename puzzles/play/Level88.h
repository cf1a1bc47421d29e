#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace eng {
class EdgeCollider2D;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class LinesDrawer;
class Q34PlayerController;
class Q34TriggerCollision;
class Q88KnifeController;

/// Knives flying at the man: a line that meets a knife sends it back to be thrown again at once; a
/// line on the woman stops the throwing, and the level is won when that line (the last kept one)
/// leaves the watched area. A line on the man loses.
class Level88 : public LevelMapBase {
public:
    static constexpr float kThrowDelay = 0.3f;
    static constexpr float kFlightSeconds = 4;

    eng::Ref<LinesDrawer> drawLine;
    eng::Ref<eng::SkeletonAnimation> womanAnim;
    eng::Ref<eng::SkeletonAnimation> manAnim;
    eng::Ref<Q88KnifeController> knife;
    /// Where a knife flies to.
    eng::Ref<eng::GameObject> attackTarget;
    eng::Ref<Q34TriggerCollision> triggerCollision;
    eng::Ref<Q34PlayerController> womanController;
    eng::Ref<Q34PlayerController> manController;
    eng::Ref<eng::ParticleSystem> puffEff;
    std::string manAnimIdleName;
    std::string manAnimRunName;
    std::string womanAnimIdleName;
    std::string womanAnimAttackName;
    /// May be empty: nothing is queued then.
    std::string manAnimDieName;
    std::string manAnimWinName;
    eng::Vec3 knifeFirstPos;
    bool womanDead = false;
    bool isLose = false;
    eng::Ref<eng::EdgeCollider2D> currentCollider;

    void Start() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    void LevelLose() override;
    static void Reflect(eng::Fields<Level88>& f);

    void ThrowKnife();

protected:
    void CheckLevelCondition() override;

private:
    void StartDraw();
    void EndDraw();
    void KnifeTrigger(eng::Collider2D* collider);
    void CheckCollision(bool isMan);
    void PuffAt(const eng::GameObject* obj);
};
