#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/Q43DragEntry.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
} // namespace eng

/// A perfect circle: join the pencil and the other compass part (they meet during a drag and
/// become the compass on release), then put the compass on the paper. The pencil alone on the
/// paper draws a bad circle and comes back when its animation ends.
class Level43 : public LevelMapBase {
public:
    /// 0 the pencil, 1 the other compass part, 2 the assembled compass (hidden at start).
    std::vector<Q43DragEntry> pencilCompaObjs;
    eng::Ref<eng::ParticleSystem> makeEff;
    /// Both carry an AnimSP whose end shows the piece used again.
    eng::Ref<eng::GameObject> badCircle;
    eng::Ref<eng::GameObject> perfectCircle;
    /// The picture pieces may be put down on (the desk); a piece released outside it is brought back
    /// inside. A picture, not a collider, so that it takes no part in the pieces' contact reports.
    /// Optional.
    eng::Ref<eng::SpriteRenderer> dropArea;
    /// 0 parts apart, 1 parts touching during a drag, 2 compass made.
    int makeComaState = 0;
    /// 0 nothing, 1 pencil on the paper, 2 compass on the paper.
    int drawState = 0;
    int currentDragIndex = -1;

    void Start() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    static void Reflect(eng::Fields<Level43>& f);

private:
    void StartDrag(int index);
    void EndDrag(int index);
    void CheckCollision(const std::string& name, bool entered);
    void DrawCircle(bool isPerfect);
    eng::GameObject* EntryObject(int index) const;
    void KeepInside(int index);
};
