#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class DragObject;

/// Move every piece off the area named "PointCheckOverlap": the pieces report their contact with it
/// and the level is won as soon as none touches it. The pieces must bear different names.
class Level4 : public LevelMapBase {
public:
    std::vector<eng::Ref<DragObject>> dragObjs;
    /// The area; the level learns of it only through the pieces' reports.
    eng::Ref<eng::Collider2D> checkOverlap;
    eng::Ref<eng::SkeletonAnimation> anim;
    /// Shown and grown to scale 5 at the win.
    eng::Ref<eng::GameObject> winEff1;
    eng::Ref<eng::GameObject> winEff2;
    eng::Ref<eng::ParticleSystem> eff;
    /// Names of the pieces that touch the area now.
    std::vector<std::string> collisionGameName;

    void Start() override;
    static void Reflect(eng::Fields<Level4>& f);

protected:
    void CheckLevelCondition() override;

private:
    void CheckCollision(const std::string& colliderName, bool enterCollision);
};
