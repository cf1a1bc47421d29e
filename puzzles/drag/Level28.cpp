/*
 * Lets the player try pieces on a single target until the right one is dropped there. EndDrag
 * tests the overlap at the moment of the drop, sends the piece to the target and compares its
 * index with trueIndex only on arrival. The right piece switches off all dragging and wins; a
 * wrong one shows falseObj and flies home, leaving the level in play.
 */
#include "puzzles/drag/Level28.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"

ML_REGISTER_COMPONENT(Level28, LevelMapBase);

void Level28::Reflect(eng::Fields<Level28>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level28::dragObjs);
    f.Add("trueIndex", &Level28::trueIndex);
    f.Add("trueObj", &Level28::trueObj);
    f.Add("falseObj", &Level28::falseObj);
    f.Add("checkPoint", &Level28::checkPoint);
    f.Add("winEff", &Level28::winEff);
}

void Level28::Start() {
    triggerCheckPoint = false;
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            // The number EndDrag expects back; trueIndex uses the same numbering.
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                nullptr, [this](int index) { EndDrag(index); },
                [this](const std::string& name, bool enter) { OnCollision(name, enter); });
        }
    }
}

void Level28::DisableAllDrag() {
    for (auto& ref : dragObjs)
        if (Q9DragController* d = ref.Get())
            d->EnableDrag(false);
}

void Level28::OnCollision(const std::string& name, bool enter) {
    triggerCheckPoint = enter && name == DragLevelKit::NameOf(checkPoint.Get());
}

void Level28::EndDrag(int index) {
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q9DragController* d = dragObjs[index].Get();
    if (!d)
        return;
    // Judged on where this piece lies now: the contact flag is shared by every piece, and a wrong
    // piece leaving the target clears it while the right one is being dropped there.
    if (gameState != GameState::Playing || !checkPoint ||
        !BoxCheck::Overlap(checkPoint.Get(), DragLevelKit::ColliderOf(d))) {
        // Also taken when no target is set or the level is over, so the code below can rely on
        // checkPoint.
        d->MoveToOriginal(true, nullptr);
        return;
    }
    DragLevelKit::Sound(AudioType::Connect);
    eng::Vec3 to = checkPoint->transform().Position();
    // The piece keeps its own z: it lands on the target without changing its depth.
    to.z = d->transform().Position().z;
    eng::Tweener::Move(d->gameObject, to, 0.2f)->OnComplete([this, index] {
        Q9DragController* piece = dragObjs[index].Get();
        if (index == trueIndex) {
            // Asked again, since the level may have ended during the 0.2 s flight.
            if (gameState != GameState::Playing)
                return;
            DisableAllDrag();
            DragLevelKit::Show(trueObj);
            DragLevelKit::Play(winEff);
            LevelComplete(false, AudioType::Win);
            return;
        }
        DragLevelKit::Show(falseObj);
        // The piece was looked up anew on arrival, so one destroyed on the way is null here and
        // has no flight home.
        if (piece)
            piece->MoveToOriginal(true, nullptr);
    });
}
