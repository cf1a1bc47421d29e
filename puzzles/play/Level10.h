#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {
class Image;
class ParticleSystem;
} // namespace eng
class AnimSP;
class Q10TouchController;

/// Tap one candidate; a countdown ring as long as the cooldown sound confirms the pick. A wrong pick
/// shows the cross over it and every candidate can be tried again once the cross is gone.
class Level10 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q10TouchController>> touchObjs;
    int trueIndex = 0;
    /// Countdown ring, scale 0 while hidden; moved over the tapped candidate.
    eng::Ref<eng::GameObject> coolDownCanvas;
    eng::Ref<eng::Image> coolDownImage;
    /// Wrong mark whose animation reports its end.
    eng::Ref<AnimSP> xObj;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Scene before and after the win.
    eng::Ref<eng::GameObject> startArt;
    eng::Ref<eng::GameObject> endArt;

    void Start() override;
    void EnableTouch(bool enable);
    static void Reflect(eng::Fields<Level10>& f);

private:
    void CheckClick(int index);
    void Decide(int index);
};
