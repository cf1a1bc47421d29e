#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class DragObject;

/// Choose between two targets: the right one wins, the wrong one shows `loseObj` and loses. A drop
/// touching both counts as wrong.
class Level14 : public LevelMapBase {
public:
    eng::Ref<DragObject> dragObj;
    eng::Ref<eng::GameObject> loseObj;
    eng::Ref<eng::Collider2D> hateCheckPoint;
    eng::Ref<eng::Collider2D> loveCheckPoint;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Taken when the level starts.
    eng::Ref<eng::Collider2D> dragCollider;

    void Start() override;
    static void Reflect(eng::Fields<Level14>& f);

protected:
    void CheckLevelCondition() override;

private:
    void MoveToPostition(eng::Collider2D* moveTo, bool win);
};
