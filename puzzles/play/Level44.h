#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/Q44TouchEntry.h"

#include <vector>

namespace eng {
class ParticleSystem;
} // namespace eng

/// One tap decides: the right candidate lights up and wins, a wrong one shows its cross and loses.
class Level44 : public LevelMapBase {
public:
    std::vector<Q44TouchEntry> touchObjs;
    int trueIndex = 0;
    /// Shown on the right pick (the light).
    eng::Ref<eng::GameObject> blinkObj;
    eng::Ref<eng::ParticleSystem> blinkEff;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Hidden on the right pick; may be unset.
    eng::Ref<eng::GameObject> questionObj;

    void Start() override;
    static void Reflect(eng::Fields<Level44>& f);

private:
    void OnTouch(int index);

    /// A pick is being shown; later taps are ignored.
    bool decided_ = false;
};
