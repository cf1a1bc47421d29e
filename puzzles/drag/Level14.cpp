/*
 * Settles the level on the first drop that touches either of two targets. CheckLevelCondition
 * picks the target and passes it with its outcome to MoveToPostition, which locks the piece,
 * glides it over and only then wins or loses. The piece's enabled flag doubles as the record that
 * a choice was made.
 */
#include "puzzles/drag/Level14.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"

ML_REGISTER_COMPONENT(Level14, LevelMapBase);

void Level14::Reflect(eng::Fields<Level14>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level14::dragObj);
    f.Add("loseObj", &Level14::loseObj);
    f.Add("hateCheckPoint", &Level14::hateCheckPoint);
    f.Add("loveCheckPoint", &Level14::loveCheckPoint);
    f.Add("winEff", &Level14::winEff);
}

void Level14::Start() {
    DragObject* d = dragObj.Get();
    if (!d) {
        eng::Log::Error("Level14: dragObj is not set");
        return;
    }
    d->SetDragCallback(
        nullptr, [this] { CheckLevelCondition(); }, nullptr);
    // Fetched once and kept for later drops, which is why this field is not among the reflected
    // ones.
    dragCollider.Reset(DragLevelKit::ColliderOf(d));
}

void Level14::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    DragObject* d = dragObj.Get();
    // The piece is locked by the first good or bad drop; nothing else may follow it.
    if (!d || !d->enabled() || gameState != GameState::Playing)
        return;
    // The order matters: the losing target is tested first, so a drop touching both loses. A drop
    // touching neither changes nothing, and the piece can be dragged again.
    if (BoxCheck::Overlap(dragCollider.Get(), hateCheckPoint.Get()))
        MoveToPostition(hateCheckPoint.Get(), false);
    else if (BoxCheck::Overlap(dragCollider.Get(), loveCheckPoint.Get()))
        MoveToPostition(loveCheckPoint.Get(), true);
}

void Level14::MoveToPostition(eng::Collider2D* moveTo, bool win) {
    DragObject* d = dragObj.Get();
    if (!d || !moveTo)
        return;
    d->SetEnabled(false);
    DragLevelKit::Sound(AudioType::PopupOpen);
    eng::Vec3 target = moveTo->transform().Position();
    // Keeps the piece at its own depth, so the glide changes only x and y.
    target.z = d->transform().Position().z;
    eng::Tweener::Move(d->gameObject, target, 0.25f)->OnComplete([this, win] {
        if (win) {
            DragLevelKit::Play(winEff);
            LevelComplete(false, AudioType::Win);
        } else {
            DragLevelKit::Show(loseObj);
            LevelLose();
        }
    });
}
