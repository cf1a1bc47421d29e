/*
 * Walks through a list of pieces in a fixed order, with index as the cursor that the drop check
 * and the landing code share. A drop near the current target locks the piece and flies it there;
 * Placed then swaps in the next pair or, after the last, runs the finale. The cursor moves only on
 * landing, so moving_ has to hold off other drops during the flight.
 */
#include "puzzles/drag/Level12.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level12, LevelMapBase);

void Level12::Reflect(eng::Fields<Level12>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("chickKenEntries", &Level12::chickKenEntries);
    f.Add("moveToCenter", &Level12::moveToCenter);
    f.Add("art", &Level12::art);
    f.Add("movePos", &Level12::movePos);
    f.Add("winEff", &Level12::winEff);
}

void Level12::Start() {
    index = 0;
    for (size_t i = 0; i < chickKenEntries.size(); ++i) {
        // The drop callback carries no index: whichever piece is let go, the check looks only at
        // the entry under the cursor.
        chickKenEntries[i].index = static_cast<int>(i);
        if (DragObject* d = chickKenEntries[i].drag.Get())
            d->SetDragCallback(
                nullptr, [this] { CheckLevelCondition(); }, nullptr);
    }
}

void Level12::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    // After the last piece index equals the list size, so this range test also stops later drops
    // once moving_ is false again. With three entries the cursor runs 0, 1, 2 and ends at 3.
    if (moving_ || gameState != GameState::Playing || index < 0 ||
        index >= static_cast<int>(chickKenEntries.size()))
        return;
    ChickenEntry& e = chickKenEntries[index];
    DragObject* d = e.drag.Get();
    eng::Collider2D* target = e.pointCheck.Get();
    if (!d || !target || !BoxCheck::Overlap(DragLevelKit::ColliderOf(d), target))
        return;
    moving_ = true;
    DragLevelKit::Sound(AudioType::Connect);
    d->SetEnabled(false);
    eng::Tweener::Move(d->gameObject, target->transform().Position(), 0.25f)->OnComplete([this] {
        Placed();
    });
}

void Level12::Placed() {
    moving_ = false;
    // Taken before the cursor moves on; the list is not resized, so the reference stays valid
    // below.
    ChickenEntry& placed = chickKenEntries[index];
    ++index;
    if (DragObject* d = placed.drag.Get())
        DragLevelKit::Show(d->gameObject, false);
    // The flown piece is hidden, and the target's own sprite stands in for it once it no longer
    // takes part in masking.
    if (eng::Collider2D* p = placed.pointCheck.Get())
        if (auto* r = p->gameObject->GetComponent<eng::SpriteRenderer>())
            r->maskInteraction = eng::SpriteMaskInteraction::None;
    if (index < static_cast<int>(chickKenEntries.size())) {
        ChickenEntry& next = chickKenEntries[index];
        if (DragObject* d = next.drag.Get())
            DragLevelKit::Show(d->gameObject);
        if (eng::Collider2D* p = next.pointCheck.Get())
            DragLevelKit::Show(p->gameObject);
        return;
    }
    // The finished picture replaces the separate targets, so they are hidden before it is shown.
    for (auto& e : chickKenEntries)
        if (eng::Collider2D* p = e.pointCheck.Get())
            DragLevelKit::Show(p->gameObject, false);
    DragLevelKit::Show(art);
    auto done = [this] {
        DragLevelKit::Sound(AudioType::BabyChicken);
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
    };
    if (moveToCenter)
        eng::Tweener::Move(moveToCenter.Get(), movePos, 0.25f)->OnComplete(done);
    else
        done();
}
