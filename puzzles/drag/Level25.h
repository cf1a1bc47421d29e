#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace eng {
class Collider2D;
class SkeletonAnimation;
} // namespace eng
class DragObject;

/// The piece must cover its target completely (its box contains the target's box); then both
/// characters laugh and the level is won with the girl's laugh as its win sound.
class Level25 : public LevelMapBase {
public:
    eng::Ref<DragObject> dragObj;
    /// The target; its object is the area named "PointCheckOverlap" that the piece reports.
    eng::Ref<eng::Collider2D> checkPoint;
    eng::Ref<eng::SkeletonAnimation> devilAnim;
    eng::Ref<eng::SkeletonAnimation> girlAnim;
    /// The last contact report found the target fully covered.
    bool containCheckPoint = false;

    void Start() override;
    static void Reflect(eng::Fields<Level25>& f);

private:
    void OnTrigger(const std::string& name, bool enter);
    void OnEndDrag();
    bool FullyContainsCheckPoint() const;
};
