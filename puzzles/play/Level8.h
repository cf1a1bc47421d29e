#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class ParticleSystem;
}
class Q8TouchController;

/// Find every hidden thing: the level is won when the last one is tapped. It cannot be lost.
class Level8 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q8TouchController>> touchObjs;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Things found so far.
    int foundCound = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level8>& f);

protected:
    void CheckLevelCondition() override;
};
