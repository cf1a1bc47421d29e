#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q27DragEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng

/// Every piece onto one of the targets; once all lie on one, each is marked: right ones lock, wrong
/// ones fly back (position and scale) after their mark. Piece i belongs on target i.
class Level27 : public LevelMapBase {
public:
    std::vector<Q27DragEntry> dragObjs;
    /// Target i is right for piece i.
    std::vector<eng::Ref<eng::Collider2D>> checkPoints;
    eng::Ref<eng::ParticleSystem> winEff;
    /// A drop on no target flies back when set, else stays where it was let go.
    bool moveOriginIfFalse = false;
    /// Name of the latest thing a piece touched; "" once it is left.
    std::string currentCollision;
    int32_t currentDragIndex = -1;
    /// Piece index -> it lies on its own target.
    std::map<int32_t, bool> resultList;

    void Start() override;
    static void Reflect(eng::Fields<Level27>& f);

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
