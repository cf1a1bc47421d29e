#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/Q115TapEntry.h"

#include <vector>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng
class Q13TouchController;

/// Dig the spots in order: the tap area moves onto the next spot, and each tap on it plays the digger once,
/// clears the next spot after 1 s and, when the digger is done, sends its diamond (if any) to its slot. The
/// level is won when the last spot's diamond arrives, so the last spot must hold one. Taps while a spot is
/// dug are ignored.
class Level115 : public LevelMapBase {
public:
    eng::Ref<Q13TouchController> touchObj;
    eng::Ref<eng::SkeletonAnimation> anim;
    /// In dig order.
    std::vector<Q115TapEntry> entries;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::ParticleSystem> blinkEff;
    /// Next spot to dig.
    int index = 0;
    bool tapping = false;
    std::vector<int> diamondIndex{0, 1, 2, 3, 7};

    void Start() override;
    static void Reflect(eng::Fields<Level115>& f);

private:
    void OnTap();
    void Uncover(int at);
    void DugOut(int at);
    void Next();
    /// Puts the tap area on the next spot; hidden while there is none.
    void PointAtNext();
};
