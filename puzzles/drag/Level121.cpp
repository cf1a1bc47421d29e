/*
 * Runs a search where covering an item with the lens starts a timer, and the timer sends the item
 * to a seat. OnTrigger decides what is being timed, SendToSeat claims a seat and starts the
 * flight, and SeatFilled counts arrivals and wins on the last. Two counters are kept apart on
 * purpose: claimed_ rises at take-off and trueCount on arrival, so several items can be in the air
 * at once.
 */
#include "puzzles/drag/Level121.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/LensRange.h"
#include "puzzles/drag/Q50DragController.h"
#include "services/TimerHelper.h"

ML_REGISTER_COMPONENT(Level121, LevelMapBase);

void Level121::Reflect(eng::Fields<Level121>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("seats", &Level121::seats);
    f.Add("dragObj", &Level121::dragObj);
    f.Add("winEff", &Level121::winEff);
}

void Level121::Start() {
    currentCollider.Reset();
    trueCount = 0;
    claimed_ = 0;
    if (Q50DragController* lens = dragObj.Get())
        lens->triggerCallback = [this](eng::Collider2D* c, bool enter) { OnTrigger(c, enter); };
    else
        eng::Log::Error("Level121: dragObj is not set");
}

void Level121::LateUpdate() {
    if (Q50DragController* lens = dragObj.Get())
        LensRange::Keep(lens->gameObject);
}

bool Level121::FullyContainsCheckPoint(const eng::Collider2D* collider) const {
    return BoxCheck::FullyContains(DragLevelKit::ColliderOf(dragObj.Get()), collider);
}

void Level121::OnTrigger(eng::Collider2D* collider, bool enter) {
    if (gameState != GameState::Playing || !collider)
        return;
    // Touching is not enough: an enter report for an item only partly under the lens is handled
    // like a leave.
    if (!enter || !FullyContainsCheckPoint(collider)) {
        // A count already running goes on: the item was seen.
        currentCollider.Reset();
        return;
    }
    eng::Collider2D* current = currentCollider.Get();
    // Items are told apart by object name, so a repeated report for the one being timed does not
    // restart its count. Hidden items therefore need distinct names.
    if (current && current->gameObject->name == collider->gameObject->name)
        return;
    currentCollider = collider;
    DragLevelKit::Sound(AudioType::FoundWarning);
    // There is one timer for all items: covering a second within the half second drops the first
    // one's count, and the first must be covered afresh.
    TimerHelper::KillTimer(timerID);
    eng::Ref<eng::Collider2D> found(collider);
    timerID = TimerHelper::SetTimer(
        [this, found] {
            TimerHelper::KillTimer(timerID);
            if (eng::Collider2D* c = found.Get())
                SendToSeat(c);
        },
        kFoundSeconds);
}

void Level121::SendToSeat(eng::Collider2D* collider) {
    // Play may have ended during the count, and a disabled collider marks an item that has already
    // been sent.
    if (gameState != GameState::Playing || !collider->enabled())
        return;
    if (claimed_ >= static_cast<int>(seats.size())) {
        eng::Log::Warning("Level121: more hidden items than seats");
        return;
    }
    collider->SetEnabled(false);
    const WeaponSeatEntry& entry = seats[claimed_++];
    eng::GameObject* item = collider->gameObject;
    eng::GameObject* seat = entry.seat.Get();
    // A missing seat still counts as filled; otherwise trueCount could not reach the seat count
    // and the level could not be won.
    if (!seat) {
        eng::Log::Error("Level121: a seat is not set");
        SeatFilled();
        return;
    }
    eng::Vec2 to = seat->transform.Position().xy();
    // Flight time grows with distance, a tenth of a second per unit: 5 units take 0.5 seconds.
    float duration = eng::Vec2::Distance(item->transform.Position().xy(), to) * 0.1f;
    eng::Ref<eng::GameObject> tick = entry.tickV;
    eng::Tweener::Move(item, to, duration)->OnComplete([this, tick] {
        if (eng::GameObject* t = tick.Get())
            eng::Tweener::Scale(t, eng::Vec2{2, 2}, 0.25f)->OnComplete([this] { SeatFilled(); });
        else
            SeatFilled();
    });
}

void Level121::SeatFilled() {
    ++trueCount;
    if (trueCount != static_cast<int>(seats.size()) || gameState != GameState::Playing)
        return;
    if (Q50DragController* lens = dragObj.Get())
        lens->SetEnabled(false);
    DragLevelKit::Play(winEff);
    LevelComplete(false, AudioType::Win);
}
