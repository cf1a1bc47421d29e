#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/ChickenSeatEntry.h"

#include <vector>

namespace eng {
class SkeletonAnimation;
}
class Q40TouchController;

/// Seat the chicks: each tap on a free chick fills the next seat beside the hen; the ninth one
/// seated wins. It cannot be lost.
class Level40 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q40TouchController>> touchObjs;
    /// Filled in order, one per tapped chick.
    std::vector<ChickenSeatEntry> chickens;
    eng::Ref<eng::SkeletonAnimation> henAnim;
    /// Chicks seated so far.
    int touchCount = 0;

    /// Seated chicks that win the level.
    static constexpr int kSeatsToWin = 9;

    void Start() override;
    static void Reflect(eng::Fields<Level40>& f);

private:
    void OnCick();
    void ChangeAnim(eng::SkeletonAnimation* anim);
};
