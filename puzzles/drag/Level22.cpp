/*
 * Matches pieces to targets by position in two parallel lists. Start gives each piece its list
 * index, the piece hands it back when dropped, and EndDrag either sends the piece home or locks it
 * on its target and counts it.
 */
#include "puzzles/drag/Level22.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"

ML_REGISTER_COMPONENT(Level22, LevelMapBase);

void Level22::Reflect(eng::Fields<Level22>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level22::dragObjs);
    f.Add("checkPoints", &Level22::checkPoints);
    f.Add("likeEff", &Level22::likeEff);
}

void Level22::Start() {
    correctIndex = 0;
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                nullptr, [this](int index) { EndDrag(index); }, nullptr);
        }
    }
}

void Level22::EndDrag(int index) {
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q9DragController* d = dragObjs[index].Get();
    if (!d)
        return;
    // Pieces beyond the end of checkPoints have no target and fly back like any misplaced one.
    eng::Collider2D* target =
        index < static_cast<int>(checkPoints.size()) ? checkPoints[index].Get() : nullptr;
    if (gameState != GameState::Playing || !target ||
        !BoxCheck::Overlap(DragLevelKit::ColliderOf(d), target)) {
        d->MoveToOriginal(true, nullptr);
        return;
    }
    eng::Tweener::Move(d->gameObject, target->transform().Position(), 0.2f);
    DragLevelKit::Sound(AudioType::Connect);
    // Locked once placed, so the same piece is not dropped and counted again.
    d->EnableDrag(false);
    ++correctIndex;
    // The goal is the number of targets, not pieces: with four pieces and three targets, the third
    // match wins. The win does not wait for the last glide.
    if (correctIndex == static_cast<int>(checkPoints.size())) {
        DragLevelKit::Play(likeEff);
        LevelComplete(false, AudioType::Win);
    }
}
