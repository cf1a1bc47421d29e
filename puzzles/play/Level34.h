#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class EdgeCollider2D;
}
class LinesDrawer;
class Q34PlayerController;
class Q34TriggerCollision;

/// Hit the one and spare the other: a line that touches the zebra loses; once the lion was hit,
/// the level is won when the last kept line leaves the watched area.
class Level34 : public LevelMapBase {
public:
    eng::Ref<LinesDrawer> drawLine;
    eng::Ref<Q34TriggerCollision> triggerCollision;
    eng::Ref<Q34PlayerController> lionController;
    eng::Ref<Q34PlayerController> zebraController;
    bool lionDead = false;
    bool isLose = false;
    /// Edge collider of the last kept line.
    eng::Ref<eng::EdgeCollider2D> currentCollider;

    void Start() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    void LevelLose() override;
    static void Reflect(eng::Fields<Level34>& f);

protected:
    void CheckLevelCondition() override;

private:
    void StartDraw();
    void EndDraw();
    void CheckCollision(bool isZebra);
};
