#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class CatEntry;

/// Pick the one right candidate; each candidate shows its own reaction, a wrong one costs nothing.
class Level3 : public LevelMapBase {
public:
    std::vector<eng::Ref<CatEntry>> catList;
    /// Character that dances ("win", looping) once the right one is found; may be unset.
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Shown on the win (music notes and the like).
    eng::Ref<eng::GameObject> winFxMusic;

    void Start() override;
    static void Reflect(eng::Fields<Level3>& f);

private:
    void CheckCorrect(bool correct);
};
