#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/connect/ConnectBoard.h"

#include <vector>

namespace eng {
class ParticleSystem;
}
class ConnectPoint;

/// Join every point of the first half of the list to one of the second half, by a drag from point
/// to point or by a tap on each. A full board is checked: all pairs right wins at once, wrong
/// pairs turn red and can be joined again.
class Level7 : public LevelMapBase {
public:
    /// First group: indices 0 to halfCount - 1; second group: the rest.
    std::vector<eng::Ref<ConnectPoint>> connects;
    /// Tutorial hint, hidden by the first touch of a point; may be absent.
    eng::Ref<eng::GameObject> tutObj;
    eng::Ref<eng::ParticleSystem> winEff;
    int currentIndexSelect = -1;
    int halfCount = 0;

    void Start() override;
    void Update() override;
    void CheckLevelCondition() override;
    static void Reflect(eng::Fields<Level7>& f);

    void StartDrag(int index);
    void EndDrag(eng::Vec3 world);
    void Click(int index);

private:
    ConnectBoard Board() { return {connects, currentIndexSelect, halfCount}; }
    void HideTutorial();
};
