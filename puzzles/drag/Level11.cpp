/*
 * Wins the level once a single piece is dropped touching its target. Start hooks the drop to
 * CheckLevelCondition, which locks the piece and starts a chain of tweens: the piece glides onto
 * the target, joins the target's parent, the picture slides if one is set, and the win follows.
 * Each step starts when the one before it completes.
 */
#include "puzzles/drag/Level11.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"

ML_REGISTER_COMPONENT(Level11, LevelMapBase);

void Level11::Reflect(eng::Fields<Level11>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level11::dragObj);
    f.Add("pointCheck", &Level11::pointCheck);
    f.Add("moveToCenter", &Level11::moveToCenter);
    f.Add("movePos", &Level11::movePos);
    f.Add("winEff", &Level11::winEff);
}

void Level11::Start() {
    if (DragObject* d = dragObj.Get())
        d->SetDragCallback(
            nullptr, [this] { CheckLevelCondition(); }, nullptr);
    else
        eng::Log::Error("Level11: dragObj is not set");
}

void Level11::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    DragObject* d = dragObj.Get();
    eng::Collider2D* target = pointCheck.Get();
    // The state alone is not enough here: the win comes only after the tweens, so placed_ keeps a
    // second check from starting them again.
    if (placed_ || gameState != GameState::Playing || !d || !target)
        return;
    if (!BoxCheck::Overlap(DragLevelKit::ColliderOf(d), target))
        return;
    placed_ = true;
    // Home is home: the bird cannot be dragged out of the nest again.
    d->SetEnabled(false);
    eng::Tweener::Move(d->gameObject, target->transform().Position(), 0.5f)->OnComplete([this] {
        DragObject* piece = dragObj.Get();
        eng::Collider2D* point = pointCheck.Get();
        // The piece goes under the target's parent, not the target itself, so it travels along
        // when that parent is part of moveToCenter.
        if (piece && point)
            piece->gameObject->SetParent(point->gameObject->Parent(), true);
        auto done = [this] {
            DragLevelKit::Play(winEff);
            LevelComplete(false, AudioType::Win);
        };
        if (moveToCenter)
            eng::Tweener::Move(moveToCenter.Get(), movePos, 0.5f)->OnComplete(done);
        else
            done();
    });
}
