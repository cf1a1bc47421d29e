/*
 * Routes taps from numbered relays to a picture or to an answer. Which relays are enabled carries
 * much of the state: opening the picture leaves just its own relay untouched, and an answer
 * switches them all off while its feedback plays. foundPicture then tells whether the answer
 * counts or only brings up the warning.
 */
#include "puzzles/play/Level48.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q10TouchController.h"
#include "services/AnimSP.h"

ML_REGISTER_COMPONENT(Level48, LevelMapBase);

void Level48::Reflect(eng::Fields<Level48>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level48::touchObjs);
    f.Add("resultObjs", &Level48::resultObjs);
    f.Add("picture", &Level48::picture);
    f.Add("warningObj", &Level48::warningObj);
}

void Level48::Start() {
    foundPicture = false;
    for (size_t i = 0; i < touchObjs.size(); ++i) {
        if (Q10TouchController* t = touchObjs[i].Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { OnTouch(index); });
        }
    }
}

// The relay at index is skipped, not set the other way: it keeps whatever state it had.
void Level48::EnableTouches(bool enable, int index) {
    for (size_t i = 0; i < touchObjs.size(); ++i)
        if (static_cast<int>(i) != index)
            if (Q10TouchController* t = touchObjs[i].Get())
                t->EnableTouch(enable);
}

void Level48::OnTouch(int index) {
    if (index < 0 || index >= static_cast<int>(touchObjs.size()) || gameState != GameState::Playing)
        return;
    if (index == 4) {
        DragLevelKit::Show(picture, false);
        EnableTouches(true, -1);
        return;
    }
    if (index == 3) {
        DragLevelKit::Sound(AudioType::Connect);
        DragLevelKit::Show(picture);
        // Set on opening, yet no answer can follow at once: the other relays are off until relay 4
        // closes the picture and enables them again.
        foundPicture = true;
        EnableTouches(false, 4);
        return;
    }
    EnableTouches(false, -1);
    if (!foundPicture) {
        eng::GameObject* w = warningObj.Get();
        if (!w) {
            EnableTouches(true, -1);
            return;
        }
        // The warning fades in and out for 0.25 s each, so the relays come back about half a
        // second after the tap.
        eng::Tweener::Color(w, eng::Color{1, 1, 1, 1}, 0.25f)->OnComplete([this, w] {
            eng::Tweener::Color(w, eng::Color{1, 1, 1, 0}, 0.25f)->OnComplete([this] {
                EnableTouches(true, -1);
            });
        });
        return;
    }
    auto decide = [this, index] {
        if (gameState != GameState::Playing)
            return;
        if (index == 0) {
            DragLevelKit::Sound(AudioType::TrueAnswer);
            LevelComplete(false, AudioType::Win);
        } else {
            DragLevelKit::Sound(AudioType::FalseAnswer);
            LevelLose();
        }
    };
    // An answer without a mark is decided at once: with three entries in resultObjs, index 5 has
    // none.
    AnimSP* mark = index < static_cast<int>(resultObjs.size()) ? resultObjs[index].Get() : nullptr;
    if (!mark) {
        decide();
        return;
    }
    // The action is set before activation so that it is in place when the mark's animation ends.
    mark->SetAction(decide);
    mark->gameObject->SetActive(true);
}
