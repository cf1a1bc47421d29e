/*
 * Uses the number of taps so far as the position of the next seat, so seats fill in list order
 * whichever chick was tapped. OnCick shows the seat and starts its animations, and ChangeAnim then
 * renews itself at each completion until play ends.
 */
#include "puzzles/play/Level40.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q40TouchController.h"

#include <string>

ML_REGISTER_COMPONENT(Level40, LevelMapBase);

void Level40::Reflect(eng::Fields<Level40>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level40::touchObjs);
    f.Add("chickens", &Level40::chickens);
    f.Add("henAnim", &Level40::henAnim);
}

void Level40::Start() {
    touchCount = 0;
    for (auto& ref : touchObjs)
        if (Q40TouchController* t = ref.Get())
            t->SetCallback([this] { OnCick(); });
}

void Level40::OnCick() {
    if (gameState != GameState::Playing)
        return;
    // More chicks than seats in a template would index past the list: those seat nobody.
    if (touchCount < static_cast<int>(chickens.size())) {
        ChickenSeatEntry& seat = chickens[touchCount];
        if (eng::SkeletonAnimation* on = seat.seatOn.Get()) {
            on->gameObject->SetActive(true);
            // Comes before the win check because ChangeAnim does nothing once play is over; the
            // ninth chick still gets an animation.
            ChangeAnim(on);
        }
        DragLevelKit::Show(seat.seatOff, false);
    }
    ++touchCount;
    // The count alone decides: with 7 seats listed, taps 8 and 9 seat nobody, yet the ninth wins.
    if (touchCount == kSeatsToWin) {
        if (eng::SkeletonAnimation* hen = henAnim.Get())
            hen->AnimationState().SetAnimation(0, "win_hens", true);
        LevelComplete(false, AudioType::Win);
    }
}

void Level40::ChangeAnim(eng::SkeletonAnimation* anim) {
    if (gameState != GameState::Playing || !anim)
        return;
    std::string name = "win_chicken" + std::to_string(eng::Random::Range(1, 4));
    if (auto entry = anim->AnimationState().SetAnimation(0, name, false))
        entry->Complete = [this, anim](eng::TrackEntry&) { ChangeAnim(anim); };
}
