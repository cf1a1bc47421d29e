/*
 * Runs a claw arm with tweens and animation. Start sets it swinging, and Move(false) ends the
 * swing and raises "Open". The registered operations MoveDown and Check then lower the arm and
 * judge the collider that OnTriggerEnter2D stored last. The result leaves through
 * levelCompleteCallback.
 */
#include "puzzles/play/Q6MoveController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/OperationRegistry.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"

#include <cmath>
#include <cstring>

ML_REGISTER_COMPONENT(Q6MoveController);
ML_REGISTER_OPERATION(Q6MoveController, MoveDown);
ML_REGISTER_OPERATION(Q6MoveController, Check);

void Q6MoveController::Reflect(eng::Fields<Q6MoveController>& f) {
    f.Add("leftObj", &Q6MoveController::leftObj);
    f.Add("rightObj", &Q6MoveController::rightObj);
    f.Add("pointCheckY", &Q6MoveController::pointCheckY);
    f.Add("catSkeleton", &Q6MoveController::catSkeleton);
    f.Add("foodObjs", &Q6MoveController::foodObjs);
    f.Add("xObj", &Q6MoveController::xObj);
    f.Add("correctObj", &Q6MoveController::correctObj);
    f.Add("eff", &Q6MoveController::eff);
}

void Q6MoveController::Start() {
    moveAnim = gameObject->GetComponent<eng::Animator>();
    // Only the left end is read; the right one is its mirror image about x = 0.
    pointCheckX = leftObj ? leftObj->transform.Position().x : 0;
    firstPosY = transform().Position().y;
    triggerCollider.Reset();
    Move(true);
}

void Q6MoveController::Move(bool move) {
    if (!move) {
        // Without this the swing would go on changing x while the arm drops.
        eng::Tweener::Kill(gameObject);
        if (moveAnim)
            moveAnim->SetBool("Open", true);
        return;
    }
    if (moveAnim)
        moveAnim->Play("ArmIdle");
    // The distance serves as the time, which gives one unit per second: from x = 0 to -2 takes 2
    // s, then -2 to 2 takes 4 s.
    float duration = std::fabs(transform().Position().x - pointCheckX);
    eng::Tweener::MoveX(gameObject, pointCheckX, duration)->SetEase(eng::Ease::Linear).OnComplete([this] {
        pointCheckX = -pointCheckX;
        Move(true);
    });
}

void Q6MoveController::OnTriggerEnter2D(eng::Collider2D* other) {
    // The level's own tap area holds the arm the whole time; it is not something the claw grabs.
    if (!other || (other->gameObject && gameObject->IsChildOf(other->gameObject)))
        return;
    triggerCollider = other;
}

void Q6MoveController::MoveDown() {
    // The first food sets the height for all of them; without one the arm's starting y is used.
    // Food at y = -3 and an offset of 0.5 stop the arm at -2.5.
    float foodY = !foodObjs.empty() && foodObjs[0] ? foodObjs[0]->transform.Position().y : firstPosY;
    float offset = pointCheckY ? pointCheckY->transform.localPosition.y : 0;
    eng::Tweener::MoveY(gameObject, foodY + offset, 0.25f)->OnComplete([this] {
        if (moveAnim)
            moveAnim->SetBool("Open", false);
    });
}

void Q6MoveController::Check() {
    // With nothing met, no sound plays and the level gets no answer.
    eng::Collider2D* hit = triggerCollider.Get();
    if (!hit)
        return;
    auto done = levelCompleteCallback;
    if (std::strcmp(DragLevelKit::NameOf(hit), "Correct") == 0) {
        DragLevelKit::Sound(AudioType::TrueAnswer);
        hit->gameObject->SetActive(false);
        DragLevelKit::Play(eff);
        DragLevelKit::Show(correctObj);
        if (eng::SkeletonAnimation* cat = catSkeleton.Get())
            cat->AnimationState().SetAnimation(0, "win", true);
        if (done)
            done(true);
        return;
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
    if (eng::GameObject* x = xObj.Get()) {
        eng::Vec3 at = hit->transform().Position();
        // The mark goes onto the wrong item but keeps its own depth.
        at.z = x->transform.Position().z;
        x->transform.SetPosition(at);
        x->SetActive(true);
    }
    if (done)
        done(false);
}
