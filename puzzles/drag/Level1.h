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

/// Drag the missing piece into its place; then the whole picture slides to `movePos` and the level
/// is won. A hand (`tutorial`) shows the gesture until the first drag.
class Level1 : public LevelMapBase {
public:
    eng::Ref<DragObject> dragObj;
    /// The target: an object with a 2D collider.
    eng::Ref<eng::GameObject> checkCorrect;
    eng::Ref<eng::GameObject> tutorial;
    /// Moved to `movePos` (world) once the piece is in.
    eng::Ref<eng::GameObject> moveToCenter;
    eng::Vec3 movePos;
    eng::Ref<eng::ParticleSystem> eff1;
    eng::Ref<eng::ParticleSystem> eff2;
    /// Taken when the level starts.
    eng::Ref<eng::Collider2D> dragCollider;
    eng::Ref<eng::Collider2D> correctCollider;

    void Start() override;
    static void Reflect(eng::Fields<Level1>& f);

protected:
    void CheckLevelCondition() override;

private:
    void StartDrag();
    void MoveToCorrectPostition();
    void MoveToCenter();
    /// The piece stays draggable, but a second drop must not start the ending again.
    bool placed_ = false;
};
