#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/ChickenEntry.h"

#include <vector>

namespace eng {
class ParticleSystem;
} // namespace eng

/// Put the pieces back one after another: only the entry whose turn it is counts, and each placed
/// piece reveals the next piece and its target (the template shows only the first pair). After the
/// last one `art` appears, `moveToCenter` slides to `movePos` and the level is won.
class Level12 : public LevelMapBase {
public:
    /// Each piece has a circle collider; each target also carries a sprite renderer.
    std::vector<ChickenEntry> chickKenEntries;
    eng::Ref<eng::GameObject> moveToCenter;
    eng::Ref<eng::GameObject> art;
    eng::Vec3 movePos;
    eng::Ref<eng::ParticleSystem> winEff;
    /// The entry whose turn it is.
    int index = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level12>& f);

protected:
    void CheckLevelCondition() override;

private:
    void Placed();
    /// The current piece is flying onto its target.
    bool moving_ = false;
};
