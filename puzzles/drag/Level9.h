#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class Collider2D;
class Image;
class Localize;
class ParticleSystem;
} // namespace eng
class AnimSP;
class Q9DragController;

/// Drop one of several pieces on the target; a countdown as long as the cooldown sound then tells
/// right or wrong. A right piece names the country and wins after its mark; a wrong one flies back
/// after its mark and every piece can be tried again.
class Level9 : public LevelMapBase {
public:
    /// Each with a circle collider.
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    eng::Ref<eng::Collider2D> checkPoint;
    int trueIndex = 0;
    /// Countdown overlay, scale 0 while hidden.
    eng::Ref<eng::GameObject> coolDownCanvas;
    eng::Ref<eng::Image> coolDownImage;
    /// Marks whose animation reports its end through AnimSP: wrong and right.
    eng::Ref<AnimSP> xObj;
    eng::Ref<AnimSP> vObj;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::Localize> countryText;
    /// Term key of the country's name.
    std::string country;

    void Start() override;
    void EnableDrag(bool enable);
    static void Reflect(eng::Fields<Level9>& f);

private:
    void EndDrag(int index);
    void Arrived(int index);
    void StartCountdown(int index);
    void CountdownTick(int index);
    void Judge(int index);

    float time_ = 0;
    float step_ = 0;
    float tempTime_ = 0;
    /// A piece is flying in or being judged: other drops on the target fly back.
    bool busy_ = false;
};
