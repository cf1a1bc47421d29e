#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class ParticleSystem;
} // namespace eng
class Q16TouchController;

/// Pick the right candidate among covered ones. A wrong pick flashes its cover and its cross, then
/// every candidate can be tried again; the right one loses its cover and all move to their places.
class Level16 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q16TouchController>> touchObjs;
    int trueIndex = 0;
    /// Covers by candidate index; may be fewer than the candidates.
    std::vector<eng::Ref<eng::GameObject>> maskObjs;
    eng::Ref<eng::ParticleSystem> winEff;

    void Start() override;
    void EnableTouch(bool enable);
    static void Reflect(eng::Fields<Level16>& f);

private:
    void CheckClick(int index);
};
