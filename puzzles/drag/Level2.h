#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class DragObject;

/// Drag the piece onto its target: it settles there and the level is won.
class Level2 : public LevelMapBase {
public:
    eng::Ref<DragObject> dragObj;
    /// The target: an object with a 2D collider.
    eng::Ref<eng::GameObject> checkCorrect;
    eng::Ref<eng::ParticleSystem> eff;
    /// Taken when the level starts: the piece's box collider and the target's collider.
    eng::Ref<eng::Collider2D> dragCollider;
    eng::Ref<eng::Collider2D> correctCollider;

    void Start() override;
    static void Reflect(eng::Fields<Level2>& f);

protected:
    void CheckLevelCondition() override;

private:
    void MoveToCorrectPostition();
    bool placed_ = false;
};
