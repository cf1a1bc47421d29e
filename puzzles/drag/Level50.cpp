/*
 * Sets a thing free once the lens has covered it completely for kRevealSeconds. The lens reports
 * contacts to OnTrigger, which remembers one candidate in currentCollider and runs one timer for
 * it; when the timer fires, Reveal hands the thing over to physics. The two figures then report
 * the outcome to CheckLevel, which ends the level as won or lost.
 */
#include "puzzles/drag/Level50.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/LensRange.h"
#include "puzzles/drag/Q50DragController.h"
#include "puzzles/drag/Q50PlayerController.h"
#include "services/TimerHelper.h"

ML_REGISTER_COMPONENT(Level50, LevelMapBase);

void Level50::Reflect(eng::Fields<Level50>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level50::dragObj);
    f.Add("playerController", &Level50::playerController);
    f.Add("enemyController", &Level50::enemyController);
    f.Add("containCheckPoint", &Level50::containCheckPoint);
}

void Level50::Start() {
    currentCollider.Reset();
    if (Q50DragController* lens = dragObj.Get())
        lens->triggerCallback = [this](eng::Collider2D* c, bool enter) { OnTrigger(c, enter); };
    else
        eng::Log::Error("Level50: dragObj is not set");
    for (Q50PlayerController* figure : {playerController.Get(), enemyController.Get()})
        if (figure)
            figure->collisionCallback = [this](bool lose) { CheckLevel(lose); };
}

// Done in LateUpdate, so that the lens's move from this frame's updates is already in place.
void Level50::LateUpdate() {
    if (Q50DragController* lens = dragObj.Get())
        LensRange::Keep(lens->gameObject);
}

bool Level50::FullyContainsCheckPoint(const eng::Collider2D* collider) const {
    return BoxCheck::FullyContains(DragLevelKit::ColliderOf(dragObj.Get()), collider);
}

void Level50::OnTrigger(eng::Collider2D* collider, bool enter) {
    if (gameState != GameState::Playing || !collider)
        return;
    if (!enter) {
        // Candidate and timer go together: coming back to the same thing starts the full wait
        // again.
        currentCollider.Reset();
        TimerHelper::KillTimer(timerID);
        return;
    }
    if (!FullyContainsCheckPoint(collider)) {
        // Only a leave report stops a timer that already runs.
        currentCollider.Reset();
        return;
    }
    eng::Collider2D* current = currentCollider.Get();
    // The same thing reported again lets its timer run on; restarting it here would put off the
    // reveal with each report. Things are told apart by object name.
    if (current && current->gameObject->name == collider->gameObject->name)
        return;
    currentCollider = collider;
    TimerHelper::KillTimer(timerID);
    // The thing may be destroyed during the wait, so the timer holds a Ref and checks it before
    // Reveal, which expects a non-null collider.
    eng::Ref<eng::Collider2D> found(collider);
    timerID = TimerHelper::SetTimer(
        [this, found] {
            TimerHelper::KillTimer(timerID);
            if (eng::Collider2D* c = found.Get())
                Reveal(c);
        },
        kRevealSeconds);
}

void Level50::Reveal(eng::Collider2D* collider) {
    // Asked again because the level may have been decided during the wait.
    if (gameState != GameState::Playing)
        return;
    eng::GameObject* obj = collider->gameObject;
    if (obj->name == "PointCheckOverlap3")
        DragLevelKit::Sound(AudioType::Through);
    // From here it collides as a solid body, gravity and contacts move it, and without the mask it
    // is drawn outside the lens as well.
    collider->SetTrigger(false);
    if (auto* body = obj->GetComponent<eng::Rigidbody2D>())
        body->SetBodyType(eng::RigidbodyType2D::Dynamic);
    if (auto* sprite = obj->GetComponent<eng::SpriteRenderer>())
        sprite->maskInteraction = eng::SpriteMaskInteraction::None;
}

void Level50::CheckLevel(bool lose) {
    // Stopped before the state is tested, so a reveal still waiting is dropped whatever the
    // outcome.
    TimerHelper::KillTimer(timerID);
    if (gameState != GameState::Playing)
        return;
    // Decided: the lens stays where it is.
    if (Q50DragController* lens = dragObj.Get())
        lens->SetEnabled(false);
    if (lose) {
        DragLevelKit::Sound(AudioType::FalseAnswer);
        LevelLose();
        return;
    }
    if (Q50PlayerController* girl = playerController.Get())
        if (eng::SkeletonAnimation* a = girl->anim.Get())
            a->AnimationState().SetAnimation(0, "girl_win", true);
    LevelComplete(false, AudioType::Win);
}
