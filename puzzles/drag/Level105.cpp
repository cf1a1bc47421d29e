/*
 * Sends a zombie towards a man while the player drags a piece onto a check point to stop it.
 * Contact reports set `enterCollision`, and the end of a drag reads it to decide whether the drop
 * is a hit. A hit halts the zombie's walk, moves the piece in and plays the death animation, whose
 * end leads to ZombieDown and the win. Reaching the man does not lose the level; the zombie only
 * changes to its attack loop.
 */
#include "puzzles/drag/Level105.h"

#include "engine/anim/Ease.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"
#include "puzzles/drag/WinFace.h"

ML_REGISTER_COMPONENT(Level105, LevelMapBase);

void Level105::Reflect(eng::Fields<Level105>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("drag", &Level105::drag);
    f.Add("checkPoint", &Level105::checkPoint);
    f.Add("deadEff", &Level105::deadEff);
    f.Add("zombieAnim", &Level105::zombieAnim);
    f.Add("manAnim", &Level105::manAnim);
    f.Add("womanAnim", &Level105::womanAnim);
}

void Level105::Start() {
    enterCollision = false;
    if (Q9DragController* d = drag.Get())
        d->SetDragCallback(
            nullptr, [this](int index) { OnEndDrag(index); },
            [this](const std::string& name, bool enter) { OnTrigger(name, enter); });
    else
        eng::Log::Error("Level105: drag is not set");
    Shamble();
}

void Level105::Shamble() {
    eng::SkeletonAnimation* z = zombieAnim.Get();
    eng::SkeletonAnimation* man = manAnim.Get();
    if (!z || !man)
        return;
    // It really comes for them, slowly, and stops an arm's length away to lunge at them.
    float from = z->transform().Position().x;
    float stop = man->transform().Position().x - kReach;
    // The walk goes only towards larger x. A zombie already at or past the stopping point stays
    // there, which also keeps the duration below from being zero or negative.
    if (stop <= from)
        return;
    // The callback holds a Ref instead of the raw pointer, so it can check that the zombie still
    // exists when the walk ends.
    eng::Ref<eng::SkeletonAnimation> zombie(z);
    // Distance over speed gives a steady pace from any start: a gap of 3 units at a speed of 0.5
    // would take 6 seconds. Linear easing keeps that pace even along the way.
    eng::Tweener::MoveX(z->gameObject, stop, (stop - from) / kShambleSpeed)
        ->SetEase(eng::Ease::Linear)
        .OnComplete([zombie] {
            if (zombie && zombie->gameObject->ActiveSelf())
                zombie->AnimationState().SetAnimation(0, "attack", true);
        });
}

void Level105::OnTrigger(const std::string& colliderName, bool enter) {
    // Contacts with other areas are ignored, so leaving one of them does not clear a hit on the
    // check point.
    if (colliderName == DragLevelKit::NameOf(checkPoint.Get()))
        enterCollision = enter;
}

void Level105::OnEndDrag(int) {
    Q9DragController* d = drag.Get();
    eng::Collider2D* target = checkPoint.Get();
    if (!enterCollision || dropped_ || !d || !target || gameState != GameState::Playing)
        return;
    // Blocks a second hit: the piece can still be dragged until its tween completes, and another
    // drop would start the ending twice.
    dropped_ = true;
    // Hit: it stops where it stands.
    if (zombieAnim)
        eng::Tweener::Kill(zombieAnim->gameObject);
    eng::Vec2 to = target->transform().Position().xy();
    // Measured in x and y only, so a difference in depth does not lengthen the move; 4 units take
    // 0.4 seconds.
    float duration = eng::Vec2::Distance(d->transform().Position().xy(), to) * 0.1f;
    eng::Tweener::Move(d->gameObject, to, duration)->OnComplete([this] {
        DragLevelKit::Sound(AudioType::Connect);
        if (Q9DragController* piece = drag.Get())
            piece->EnableDrag(false);
        auto entry = zombieAnim ? zombieAnim->AnimationState().SetAnimation(0, "zombie_die", false) : nullptr;
        // When there is no track entry to wait for, the ending goes on at once, since no Complete
        // call would come to finish the level.
        if (entry)
            entry->Complete = [this](eng::TrackEntry&) { ZombieDown(); };
        else
            ZombieDown();
    });
}

void Level105::ZombieDown() {
    if (gameState != GameState::Playing)
        return;
    if (eng::SkeletonAnimation* z = zombieAnim.Get()) {
        // The effect is placed where the zombie stands, and the zombie is then hidden, so the
        // burst takes its place.
        DragLevelKit::PlayAt(deadEff, z->transform().Position());
        z->gameObject->SetActive(false);
    } else {
        // With no zombie to give a position, the effect plays where it already is.
        DragLevelKit::Play(deadEff);
    }
    if (manAnim) {
        manAnim->AnimationState().SetAnimation(0, "man_win", true);
        WinFace::ShowOn(manAnim->gameObject);
    }
    if (womanAnim) {
        womanAnim->AnimationState().SetAnimation(0, "woman_win", true);
        WinFace::ShowOn(womanAnim->gameObject);
    }
    LevelComplete(false, AudioType::Win);
}
