/*
 * Wins as soon as the list of touching pieces is empty. The pieces report contacts to
 * CheckCollision, which updates the list and then calls CheckLevelCondition; the end of a drag
 * calls it too. The win switches the pieces off, then starts the effects and the closing
 * animation.
 */
#include "puzzles/drag/Level4.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Level4, LevelMapBase);

void Level4::Reflect(eng::Fields<Level4>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level4::dragObjs);
    f.Add("checkOverlap", &Level4::checkOverlap);
    f.Add("anim", &Level4::anim);
    f.Add("winEff1", &Level4::winEff1);
    f.Add("winEff2", &Level4::winEff2);
    f.Add("eff", &Level4::eff);
}

void Level4::Start() {
    // Empty is also the winning state, so nothing is judged here; the first check comes with a
    // report or a drop.
    collisionGameName.clear();
    for (auto& ref : dragObjs)
        if (DragObject* d = ref.Get())
            d->SetDragCallback(
                nullptr, [this] { CheckLevelCondition(); },
                [this](const std::string& name, bool enter) { CheckCollision(name, enter); });
}

// A name is held once however often its enter is reported, and one leave removes it. From A and B,
// leaving A keeps B; leaving B then empties the list and wins.
void Level4::CheckCollision(const std::string& colliderName, bool enterCollision) {
    auto it = std::find(collisionGameName.begin(), collisionGameName.end(), colliderName);
    if (enterCollision) {
        if (it == collisionGameName.end())
            collisionGameName.push_back(colliderName);
    } else if (it != collisionGameName.end()) {
        collisionGameName.erase(it);
    }
    CheckLevelCondition();
}

void Level4::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    // Switching the colliders off reports their exits, which would come back here after the win.
    if (!collisionGameName.empty() || gameState != GameState::Playing)
        return;
    for (auto& ref : dragObjs) {
        if (DragObject* d = ref.Get()) {
            if (eng::Collider2D* c = DragLevelKit::ColliderOf(d))
                c->SetEnabled(false);
            d->SetEnabled(false);
        }
    }
    DragLevelKit::Play(eff);
    for (eng::GameObject* e : {winEff1.Get(), winEff2.Get()}) {
        if (!e)
            continue;
        e->SetActive(true);
        // Grows from whatever scale the object has now, over half a second.
        eng::Tweener::Scale(e, eng::Vec2{5, 5}, 0.5f);
    }
    if (eng::SkeletonAnimation* a = anim.Get()) {
        // The callback runs later, when the skeleton may be gone; the Ref then yields null.
        eng::Ref<eng::SkeletonAnimation> skeleton(a);
        // Played once. Complete belongs to this entry alone, so the looping idle_loop does not
        // trigger it again.
        if (auto entry = a->AnimationState().SetAnimation(0, "idle_normal", false))
            entry->Complete = [skeleton](eng::TrackEntry&) {
                if (eng::SkeletonAnimation* s = skeleton.Get())
                    s->AnimationState().SetAnimation(0, "idle_loop", true);
            };
    }
    LevelComplete(false, AudioType::Win);
}
