/*
 * Joins a line drawer, two controllers and a trigger area into one rule. A hit reported by one
 * controller loses and a hit from the other is only remembered in lionDead; the trigger's callback
 * later turns that flag into the win. EndDraw renews the watch after each line drawn during play.
 */
#include "puzzles/play/Level34.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/EdgeCollider2D.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/DrawLevelKit.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q34PlayerController.h"
#include "puzzles/play/Q34TriggerCollision.h"

ML_REGISTER_COMPONENT(Level34, LevelMapBase);

void Level34::Reflect(eng::Fields<Level34>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("drawLine", &Level34::drawLine);
    f.Add("triggerCollision", &Level34::triggerCollision);
    f.Add("lionController", &Level34::lionController);
    f.Add("zebraController", &Level34::zebraController);
}

void Level34::Start() {
    lionDead = false;
    isLose = false;
    if (LinesDrawer* d = drawLine.Get())
        d->SetDrawCallback([this] { StartDraw(); }, [this] { EndDraw(); });
    if (Q34TriggerCollision* t = triggerCollision.Get())
        t->SetTriggerCallback([this] { CheckLevelCondition(); });
    // Both controllers share one handler, which tells them apart only by the bool they pass.
    for (Q34PlayerController* c : {lionController.Get(), zebraController.Get()})
        if (c)
            c->SetCollisionAction([this](bool isZebra) { CheckCollision(isZebra); });
}

void Level34::StartDraw() {
    // A stroke begun after the level has ended switches off the drawer's whole object.
    if (gameState != GameState::Playing)
        if (LinesDrawer* d = drawLine.Get())
            d->gameObject->SetActive(false);
}

void Level34::EndDraw() {
    // The hint goes before the state check, so it disappears even if the level ended during the
    // stroke.
    DragLevelKit::Show(hintData.hintObj, false);
    if (gameState != GameState::Playing)
        return;
    DrawLevelKit::WatchNewLine(drawLine.Get(), triggerCollision.Get(), currentCollider);
}

void Level34::CheckCollision(bool isZebra) {
    // isLose makes the loss happen once. A repeated hit falls through and sets lionDead, which has
    // no effect because CheckLevelCondition refuses while isLose is set.
    if (isZebra && !isLose) {
        isLose = true;
        DragLevelKit::Sound(AudioType::FalseAnswer);
        LevelLose();
        return;
    }
    lionDead = true;
}

void Level34::CheckLevelCondition() {
    // A callback that comes before the lion is hit is dropped, not remembered, so the win needs
    // another one afterwards.
    if (!lionDead || isLose || gameState != GameState::Playing)
        return;
    if (Q34PlayerController* z = zebraController.Get())
        if (eng::SkeletonAnimation* a = z->anim.Get())
            a->AnimationState().SetAnimation(0, "win", true);
    LevelComplete(false, AudioType::Win);
}

void Level34::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    DrawLevelKit::StopDrawing(gameObject);
}

void Level34::LevelLose() {
    LevelMapBase::LevelLose();
    DrawLevelKit::StopDrawing(gameObject);
}
