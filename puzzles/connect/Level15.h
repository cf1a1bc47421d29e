#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/connect/ConnectBoard.h"
#include "puzzles/drag/ScaleEntry.h"

#include <vector>

namespace eng {
class ParticleSystem;
}
class ConnectPoint;

/// Join each of the first four points to one of the rest (people to hats). A full, right board
/// grows every hat to its scale in 0.5 s and then wins; wrong pairs turn red.
class Level15 : public LevelMapBase {
public:
    static constexpr int kFirstGroup = 4;
    static constexpr float kGrowSeconds = 0.5f;

    /// First group: indices 0 to 3; second group: 4 and up.
    std::vector<eng::Ref<ConnectPoint>> connects;
    std::vector<ScaleEntry> scaleEntry;
    eng::Ref<eng::ParticleSystem> winEff;
    int currentIndexSelect = -1;

    void Start() override;
    void Update() override;
    void CheckLevelCondition() override;
    static void Reflect(eng::Fields<Level15>& f);

    void StartDrag(int index);
    void EndDrag(eng::Vec3 world);
    void Click(int index);

private:
    ConnectBoard Board() { return {connects, currentIndexSelect, kFirstGroup}; }
    /// Playing and not yet solved: the hats may be growing, and the board must hold still.
    bool Open() const { return gameState == GameState::Playing && !solved_; }

    bool solved_ = false;
};
