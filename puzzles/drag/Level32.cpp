/*
 * Tries one dropped piece at a time, with the whole board locked from the drop to the verdict.
 * OnCollision keeps the contact flag that decides whether a drop counts. After the flight the
 * right piece wins and the lock stays on; for a wrong one a timer later sends it home and unlocks
 * all pieces.
 */
#include "puzzles/drag/Level32.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"
#include "services/TimerHelper.h"

ML_REGISTER_COMPONENT(Level32, LevelMapBase);

void Level32::Reflect(eng::Fields<Level32>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level32::dragObjs);
    f.Add("checkPoint", &Level32::checkPoint);
    f.Add("trueIndex", &Level32::trueIndex);
    f.Add("trueObj", &Level32::trueObj);
    f.Add("falseObj", &Level32::falseObj);
    f.Add("finalArt", &Level32::finalArt);
    f.Add("trueEff", &Level32::trueEff);
    f.Add("winEff", &Level32::winEff);
}

void Level32::Start() {
    triggerCheckPoint = false;
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                nullptr, [this](int index) { EndDrag(index); },
                [this](const std::string& name, bool enter) { OnCollision(name, enter); });
        }
    }
}

void Level32::EnableDrag(bool enable) {
    for (auto& ref : dragObjs)
        if (Q9DragController* d = ref.Get())
            d->EnableDrag(enable);
}

// Reports about other things are passed over, so brushing a neighbour while on the target leaves
// the flag true.
void Level32::OnCollision(const std::string& name, bool enter) {
    if (name == DragLevelKit::NameOf(checkPoint.Get()))
        triggerCheckPoint = enter;
}

void Level32::EndDrag(int index) {
    if (!triggerCheckPoint || gameState != GameState::Playing || !checkPoint || index < 0 ||
        index >= static_cast<int>(dragObjs.size()))
        return;
    Q9DragController* d = dragObjs[index].Get();
    if (!d)
        return;
    DragLevelKit::Sound(AudioType::Connect);
    // Locked before the flight starts, so no second piece is picked up while this one is tried,
    // and one timerID is enough.
    EnableDrag(false);
    eng::Vec3 to = checkPoint->transform().Position();
    // Keeps the piece at its own depth while it moves onto the target.
    to.z = d->transform().Position().z;
    eng::Tweener::Move(d->gameObject, to, 0.2f)->OnComplete([this, index] {
        if (index == trueIndex) {
            DragLevelKit::Show(trueObj);
            DragLevelKit::Play(trueEff);
            DragLevelKit::Play(winEff);
            DragLevelKit::Show(finalArt);
            LevelComplete(false, AudioType::Win);
            return;
        }
        DragLevelKit::Show(falseObj);
        // An earlier wait is ended before its id is overwritten; after that it could no longer be
        // killed.
        TimerHelper::KillTimer(timerID);
        timerID = TimerHelper::SetTimer(
            [this, index] {
                TimerHelper::KillTimer(timerID);
                timerID = -1;
                if (Q9DragController* piece = dragObjs[index].Get())
                    piece->MoveToOriginal(true, nullptr);
                // The board opens as the flight home starts, not when it ends: 0.2 s of flight
                // plus 0.5 s of waiting, so about 0.7 s after the drop.
                EnableDrag(true);
            },
            0.5f);
    });
}
