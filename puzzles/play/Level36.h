#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/Q36TouchEntry.h"

#include <vector>

namespace eng {
class SkeletonAnimation;
} // namespace eng

/// Tap a candidate once to see it react, tap it again to pick it; a countdown ring confirms. The
/// candidate at index 0 is the right one; any other pick loses.
class Level36 : public LevelMapBase {
public:
    std::vector<Q36TouchEntry> touchEntries;
    eng::Ref<eng::SkeletonAnimation> boyAnim;

    void Start() override;
    void EnableTouch(bool enable);
    static void Reflect(eng::Fields<Level36>& f);

private:
    void OnTouch(int index);
    void Decide(int index);
};
