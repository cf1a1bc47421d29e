/*
 * Decides the level on a single tap. Start gives each touch relay its place in touchObjs, and
 * OnTouch compares the reported index with trueIndex. The outcome waits for the feedback:
 * LevelComplete or LevelLose runs when the picked entry's mark has finished its tween, or at once
 * when the entry has no mark to animate.
 */
#include "puzzles/play/Level44.h"

#include "engine/anim/Tweener.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level44, LevelMapBase);

void Level44::Reflect(eng::Fields<Level44>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level44::touchObjs);
    f.Add("trueIndex", &Level44::trueIndex);
    f.Add("blinkObj", &Level44::blinkObj);
    f.Add("blinkEff", &Level44::blinkEff);
    f.Add("winEff", &Level44::winEff);
    f.Add("questionObj", &Level44::questionObj);
}

void Level44::Start() {
    for (size_t i = 0; i < touchObjs.size(); ++i) {
        if (Q10TouchController* t = touchObjs[i].touchObj.Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { OnTouch(index); });
        }
    }
}

void Level44::OnTouch(int index) {
    // The relays stay on, so the first decided pick is the only one that counts.
    if (index < 0 || index >= static_cast<int>(touchObjs.size()) || gameState != GameState::Playing ||
        decided_)
        return;
    decided_ = true;
    Q44TouchEntry& picked = touchObjs[index];
    // If trueIndex lies outside the list, no pick can win.
    if (index == trueIndex) {
        DragLevelKit::Sound(AudioType::Blink);
        DragLevelKit::Play(blinkEff);
        DragLevelKit::Play(winEff);
        DragLevelKit::Show(questionObj, false);
        DragLevelKit::Show(blinkObj);
        for (Q44TouchEntry& e : touchObjs)
            if (Q10TouchController* t = e.touchObj.Get())
                eng::Tweener::Move(t->gameObject, e.moveToPos, 0.25f);
        if (Q10TouchController* t = picked.touchObj.Get())
            eng::Tweener::Scale(t->gameObject, eng::Vec2{1, 1}, 0.25f);
        // The state is tested again because a quarter of a second may have passed since the tap,
        // and the level may have ended meanwhile.
        auto win = [this] {
            if (gameState == GameState::Playing)
                LevelComplete(false, AudioType::Win);
        };
        if (eng::GameObject* mark = picked.trueObj.Get())
            eng::Tweener::Scale(mark, eng::Vec2{1, 1}, 0.25f)->OnComplete(win);
        else
            win();
        return;
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
    auto lose = [this] {
        if (gameState == GameState::Playing)
            LevelLose();
    };
    eng::GameObject* cross = picked.falseObj.Get();
    if (!cross) {
        lose();
        return;
    }
    // The cross grows for 0.25 s and then shrinks for 0.25 s, so the loss comes about half a
    // second after the tap.
    eng::Tweener::Scale(cross, eng::Vec2{1, 1}, 0.25f)->OnComplete([cross, lose] {
        eng::Tweener::Scale(cross, eng::Vec2{0, 0}, 0.25f)->OnComplete(lose);
    });
}
