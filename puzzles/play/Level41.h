#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class ParticleSystem;
}

class Q13TouchController;
class Q41DragController;

/// Lift the piggy bank high, let it fall and break, then tap the coin: the tap wins.
class Level41 : public LevelMapBase {
public:
    eng::Ref<Q13TouchController> coinObj;
    eng::Ref<Q41DragController> dragObj;
    eng::Ref<eng::ParticleSystem> likeEff;

    void Start() override;
    static void Reflect(eng::Fields<Level41>& f);

protected:
    /// The coin is tapped.
    void CheckLevelCondition() override;
};
