#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class SkeletonAnimation;
} // namespace eng
class Q10TouchController;

/// Pick the right character: the right one plays its "win" and the level is won when it ends; a
/// wrong one shrugs ("idle", then "start") and can't be picked again; the level is never lost.
class Level24 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q10TouchController>> touches;
    /// By candidate index, with "win", "win_loop", "idle" and "start".
    std::vector<eng::Ref<eng::SkeletonAnimation>> anims;
    int trueIndex = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level24>& f);

private:
    void CheckClick(int index);
    void Won();
};
