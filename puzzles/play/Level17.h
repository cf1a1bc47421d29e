#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class Q10TouchController;

/// Pick the right character: the right one cheers and wins, a wrong one sulks and can't be picked
/// again; the level is never lost.
class Level17 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q10TouchController>> touchObjs;
    /// By candidate index, with "win1", "win_loop", "lose1" and "lose_loop2".
    std::vector<eng::Ref<eng::SkeletonAnimation>> skeletons;
    int trueIndex = 0;
    eng::Ref<eng::ParticleSystem> winEff;

    void Start() override;
    static void Reflect(eng::Fields<Level17>& f);

private:
    void OnTap(int index);
};
