#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class Q9DragController;

/// A trick: dropping any piece on the target loses; joining pieces 0 and 2 makes the joined piece,
/// which plays its animation at `leftPoint` and wins. Every piece carries an animator (off at the
/// start) and an AnimSP that reports the animation's end.
class Level56 : public LevelMapBase {
public:
    /// At least 3.
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    /// Resting places: pieces 0 and 1 go left, the others right; the joined piece goes left.
    eng::Ref<eng::GameObject> leftPoint;
    eng::Ref<eng::GameObject> rightPoint;
    /// The joined piece (animator and AnimSP), hidden at the start.
    eng::Ref<eng::GameObject> combineObj;
    eng::Ref<eng::ParticleSystem> combineEff;
    /// The target, matched by name.
    eng::Ref<eng::GameObject> checkPoint;
    eng::Ref<eng::SkeletonAnimation> anim;
    /// Name of what the dragged piece touches; "" for nothing.
    std::string currentCollision;
    int currentDragIndex = -1;

    void Start() override;
    /// Every piece but `index` (all for -1) shrinks to `scaleTo` over 0.25 s and is then hidden.
    void ScaleAll(int index, eng::Vec3 scaleTo);
    static void Reflect(eng::Fields<Level56>& f);

private:
    void StartDrag(int index);
    void EndDrag(int index);
    void OnTrigger(const std::string& name, bool enter);
    void DropOnTarget(int index);
    void Join(int index);
    std::string PieceName(int index) const;
    /// The ending has begun; no further drop counts.
    bool ending_ = false;
    /// Names the dragged piece touches, oldest first.
    std::vector<std::string> touching_;
};
