#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class DragObject;

/// Drop the piece on its target; it joins the target's picture, which then slides to `movePos`.
class Level11 : public LevelMapBase {
public:
    /// The piece, with a circle collider.
    eng::Ref<DragObject> dragObj;
    eng::Ref<eng::Collider2D> pointCheck;
    eng::Ref<eng::GameObject> moveToCenter;
    eng::Vec3 movePos;
    eng::Ref<eng::ParticleSystem> winEff;

    void Start() override;
    static void Reflect(eng::Fields<Level11>& f);

protected:
    void CheckLevelCondition() override;

private:
    bool placed_ = false;
};
