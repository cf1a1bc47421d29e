/*
 * Runs a one-piece puzzle in which a drop is judged by box overlap when the drag ends, not by
 * contact reports. A good drop starts a chain where each step begins as the last tween completes:
 * the piece moves onto the target, the picture slides, then the effects play and the level is won.
 * `placed_` lets that chain start once.
 */
#include "puzzles/drag/Level1.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"

ML_REGISTER_COMPONENT(Level1, LevelMapBase);

void Level1::Reflect(eng::Fields<Level1>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level1::dragObj);
    f.Add("checkCorrect", &Level1::checkCorrect);
    f.Add("tutorial", &Level1::tutorial);
    f.Add("moveToCenter", &Level1::moveToCenter);
    f.Add("movePos", &Level1::movePos);
    f.Add("eff1", &Level1::eff1);
    f.Add("eff2", &Level1::eff2);
}

void Level1::Start() {
    DragObject* d = dragObj.Get();
    if (!d || !checkCorrect) {
        eng::Log::Error("Level1: dragObj or checkCorrect is not set");
        // Without both references no callbacks are set, so a drop is never judged.
        return;
    }
    // No contact callback is needed, since CheckLevelCondition compares the two colliders kept
    // below.
    d->SetDragCallback([this] { StartDrag(); }, [this] { CheckLevelCondition(); }, nullptr);
    dragCollider.Reset(DragLevelKit::ColliderOf(d));
    correctCollider.Reset(checkCorrect->GetComponent<eng::Collider2D>());
}

void Level1::StartDrag() {
    DragLevelKit::Show(tutorial, false);
}

void Level1::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (placed_ || gameState != GameState::Playing)
        return;
    if (BoxCheck::Overlap(dragCollider.Get(), correctCollider.Get()))
        MoveToCorrectPostition();
}

void Level1::MoveToCorrectPostition() {
    DragObject* d = dragObj.Get();
    if (!d || !checkCorrect)
        return;
    // Set before the tween starts, so another check during the half second of movement returns
    // early.
    placed_ = true;
    // The window is in: no drag may pull it out again during the celebration.
    d->SetEnabled(false);
    eng::Vec3 target = checkCorrect->transform.Position();
    // Takes only x and y from the target; the piece keeps its own depth.
    target.z = d->transform().Position().z;
    eng::Tweener::Move(d->gameObject, target, 0.5f)->OnComplete([this] { MoveToCenter(); });
}

void Level1::MoveToCenter() {
    DragLevelKit::Sound(AudioType::PopupOpen);
    // Once it is a child of the target, the piece goes along with whatever moves the target, such
    // as the slide below.
    if (DragObject* d = dragObj.Get(); d && checkCorrect)
        d->gameObject->SetParent(checkCorrect.Get(), true);
    // Shared by both endings: run at once when there is no picture to slide, otherwise when the
    // slide completes.
    auto done = [this] {
        DragLevelKit::Play(eff1);
        DragLevelKit::Play(eff2);
        LevelComplete(false, AudioType::Win);
    };
    if (!moveToCenter) {
        done();
        return;
    }
    eng::Tweener::Move(moveToCenter.Get(), movePos, 0.5f)->OnComplete(done);
}
