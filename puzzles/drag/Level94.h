#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q94DragEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Collider2D;
class GameObject;
class ParticleSystem;
} // namespace eng

/// Every piece onto one of the targets, where it settles at that target's resting place; once all
/// lie on one, each is marked: a right one gives way to its animated figure and locks, a wrong one
/// flies back (position only) after its mark. A drop on no target stays where it was let go.
class Level94 : public LevelMapBase {
public:
    std::vector<Q94DragEntry> dragObjs;
    /// Target i is right for piece i.
    std::vector<eng::Ref<eng::Collider2D>> checkPoints;
    /// Entry i is where a piece settles on target i.
    std::vector<eng::Ref<eng::GameObject>> movePos;
    eng::Ref<eng::ParticleSystem> winEff;
    std::string currentCollision;
    int32_t currentDragIndex = -1;
    /// Piece index -> it lies on its own target.
    std::map<int32_t, bool> resultList;

    void Start() override;
    static void Reflect(eng::Fields<Level94>& f);

protected:
    void CheckLevelCondition() override;

private:
    void StartDrag(int index);
    void EndDrag(int index);
    void OnCollision(const std::string& name, bool enter);
    void Judge(int k, bool right);

    /// Per piece: on its way to the target it was dropped on.
    std::vector<bool> arriving_;
};
