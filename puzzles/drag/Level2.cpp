/*
 * Checks a dropped piece against one target and, on contact, glides it into place and wins. Start
 * must find both objects, since it hooks up the drop and stores the two colliders that later
 * checks compare. The win waits for the half-second glide, with placed_ blocking further checks
 * meanwhile.
 */
#include "puzzles/drag/Level2.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"

ML_REGISTER_COMPONENT(Level2, LevelMapBase);

void Level2::Reflect(eng::Fields<Level2>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level2::dragObj);
    f.Add("checkCorrect", &Level2::checkCorrect);
    f.Add("eff", &Level2::eff);
}

void Level2::Start() {
    DragObject* d = dragObj.Get();
    // Without both objects no callback is set, so drops are never tested.
    if (!d || !checkCorrect) {
        eng::Log::Error("Level2: dragObj or checkCorrect is not set");
        return;
    }
    d->SetDragCallback(
        nullptr, [this] { CheckLevelCondition(); }, nullptr);
    // A piece may carry several colliders; the box is preferred, and the kit's choice is used only
    // when there is none.
    eng::Collider2D* box = d->gameObject->GetComponent<eng::BoxCollider2D>();
    dragCollider.Reset(box ? box : DragLevelKit::ColliderOf(d));
    correctCollider.Reset(checkCorrect->GetComponent<eng::Collider2D>());
}

void Level2::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (placed_ || gameState != GameState::Playing)
        return;
    if (BoxCheck::Overlap(dragCollider.Get(), correctCollider.Get()))
        MoveToCorrectPostition();
}

void Level2::MoveToCorrectPostition() {
    DragObject* d = dragObj.Get();
    if (!d || !checkCorrect)
        return;
    placed_ = true;
    // The baby has the bottle: it cannot be pulled away again.
    d->SetEnabled(false);
    DragLevelKit::Sound(AudioType::PopupOpen);
    eng::Vec3 target = checkCorrect->transform.Position();
    // The piece keeps its own depth and takes just x and y from the target.
    target.z = d->transform().Position().z;
    eng::Tweener::Move(d->gameObject, target, 0.5f)->OnComplete([this] {
        DragLevelKit::Play(eff);
        LevelComplete(false, AudioType::Win);
    });
}
