/*
 * Turns a name reported by the dragged piece into the win. Start gives the piece a callback, and
 * CheckCollision compares the name with that of the goal's object. On a match the piece's
 * controller is disabled before the celebration starts.
 */
#include "puzzles/play/Level37.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q37DragController.h"

ML_REGISTER_COMPONENT(Level37, LevelMapBase);

void Level37::Reflect(eng::Fields<Level37>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level37::dragObj);
    f.Add("anim", &Level37::anim);
    f.Add("checkPoint", &Level37::checkPoint);
    f.Add("winEff", &Level37::winEff);
}

void Level37::Start() {
    // The callback holds a Ref, so a report that arrives after the level is gone finds null and
    // does nothing.
    if (Q37DragController* slider = dragObj.Get())
        slider->SetCollisionCallback([ref = eng::Ref<Level37>(this)](const std::string& name) {
            if (Level37* level = ref.Get())
                level->CheckCollision(name);
        });
}

void Level37::CheckCollision(const std::string& name) {
    eng::Collider2D* goal = checkPoint.Get();
    // Any object that shares the goal's name counts; without a goal nothing can match.
    if (gameState != GameState::Playing || !goal || !goal->gameObject || name != goal->gameObject->name)
        return;
    if (Q37DragController* slider = dragObj.Get())
        slider->SetEnabled(false);
    if (eng::SkeletonAnimation* a = anim.Get())
        a->AnimationState().SetAnimation(0, "win", true);
    DragLevelKit::Play(winEff);
    LevelComplete(false, AudioType::Win);
}
