#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class Q9DragController;

/// Every piece onto the target with its own index; a piece dropped anywhere else flies back.
class Level22 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    /// Entry i is the target of piece i.
    std::vector<eng::Ref<eng::Collider2D>> checkPoints;
    eng::Ref<eng::ParticleSystem> likeEff;
    /// Pieces placed.
    int correctIndex = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level22>& f);

private:
    void EndDrag(int index);
};
