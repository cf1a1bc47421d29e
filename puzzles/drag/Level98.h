#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q98CheckPointEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class ParticleSystem;
}
class Q9DragController;

/// Items thrown into bins, two per bin: an item goes in at its first touch of a bin during the
/// drag. Once every item is in, bins with a wrong item show their X and give those items back;
/// when none was wrong the level is won. Items 2k and 2k + 1 belong in bin k.
class Level98 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    /// Bin k is named "k".
    std::vector<Q98CheckPointEntry> checkPoints;
    eng::Ref<eng::ParticleSystem> winEff;
    bool moveOriginIfFalse = false;
    int32_t currentDragIndex = -1;
    /// Items not in a bin.
    int32_t leftDrag = 0;

    void Start() override;
    static void Reflect(eng::Fields<Level98>& f);

    /// Items a bin holds.
    static constexpr int kPerBin = 2;

protected:
    void CheckLevelCondition() override;

private:
    void StartDrag(int index);
    void OnCollision(const std::string& name, bool enter);
    static void ShowCount(Q98CheckPointEntry& bin);

    /// Thrown items still shrinking into their bin.
    int shrinking_ = 0;
};
