#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class GameObject;
class ParticleSystem;
} // namespace eng
class Q13TouchController;

/// Tap one thing through its stages (a cake eaten slice by slice, a balloon blown up): each tap
/// shows the next stage, and reaching the last one wins. With N stages that is the (N - 1)th tap.
class Level13 : public LevelMapBase {
public:
    eng::Ref<Q13TouchController> cakeTap;
    /// The stages in order; only the first is shown at start.
    std::vector<eng::Ref<eng::GameObject>> cakePart;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Stage shown now.
    int index = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level13>& f);

protected:
    void CheckLevelCondition() override;
};
