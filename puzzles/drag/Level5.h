#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/DragEntry.h"

#include <vector>

namespace eng {
class ParticleSystem;
} // namespace eng

/// Several pieces, each onto its own check point, in any order. The texts of `lstText` appear with
/// the win.
class Level5 : public LevelMapBase {
public:
    /// Entries still to place; a placed one is removed.
    std::vector<DragEntry> dragObjs;
    eng::Ref<eng::ParticleSystem> likeEff;
    eng::Ref<eng::ParticleSystem> pubbleEff;
    /// Texts shown at the win (world texts, so they line up with the pieces on any screen).
    std::vector<eng::Ref<eng::GameObject>> lstText;
    int correctIndex = -1;

    void Start() override;
    static void Reflect(eng::Fields<Level5>& f);

protected:
    void CheckLevelCondition() override;
};
