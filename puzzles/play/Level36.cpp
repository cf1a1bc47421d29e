/*
 * Handles a choice made in two taps and settled after a countdown. Start numbers the relays by
 * list position, OnTouch uses that number to find the entry and count its first tap, and Decide
 * uses it again to win or lose. Each entry keeps its own count, so a tap on one candidate does not
 * arm another.
 */
#include "puzzles/play/Level36.h"

#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/CountdownRing.h"

#include <string>

ML_REGISTER_COMPONENT(Level36, LevelMapBase);

void Level36::Reflect(eng::Fields<Level36>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchEntries", &Level36::touchEntries);
    f.Add("boyAnim", &Level36::boyAnim);
}

void Level36::Start() {
    for (size_t i = 0; i < touchEntries.size(); ++i) {
        Q36TouchEntry& e = touchEntries[i];
        // Cleared so that the first tap shows the reaction, whatever count the entry data held.
        e.tochCount = 0;
        if (Q10TouchController* t = e.touchObj.Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { OnTouch(index); });
        }
    }
}

void Level36::EnableTouch(bool enable) {
    for (Q36TouchEntry& e : touchEntries)
        if (Q10TouchController* t = e.touchObj.Get())
            t->EnableTouch(enable);
}

void Level36::OnTouch(int index) {
    if (index < 0 || index >= static_cast<int>(touchEntries.size()) || gameState != GameState::Playing)
        return;
    Q36TouchEntry& e = touchEntries[index];
    if (e.tochCount == 0) {
        // Counted even when there is no skeleton to react, so the second tap still picks.
        ++e.tochCount;
        if (eng::SkeletonAnimation* a = e.anim.Get()) {
            // Index 0 plays "dad_win" and index 2 plays "man2_win", so reordering the entries also
            // changes the animation each skeleton needs.
            std::string name = index == 0 ? "dad_win" : "man" + std::to_string(index) + "_win";
            a->AnimationState().SetAnimation(0, name, true);
        }
        return;
    }
    // The ring stops every relay, so no second countdown can start over this one.
    EnableTouch(false);
    CountdownRing::Run(this, e.timeCanvas, e.timeProgress, [this, index] { Decide(index); });
}

void Level36::Decide(int index) {
    // The index was checked in OnTouch and is not checked again, so the list must not shrink
    // during the countdown.
    Q36TouchEntry& e = touchEntries[index];
    if (index == 0) {
        DragLevelKit::Sound(AudioType::TrueAnswer);
        if (AnimSP* r = e.resultObj.Get())
            r->gameObject->SetActive(true);
        if (eng::SkeletonAnimation* b = boyAnim.Get())
            b->AnimationState().SetAnimation(0, "boy_win", true);
        LevelComplete(false, AudioType::Win);
        return;
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
    if (AnimSP* r = e.resultObj.Get())
        r->gameObject->SetActive(true);
    LevelLose();
}
