/*
 * Judges a tap on one of several candidates as soon as it comes in. CheckClick locks all of them
 * first; a right pick moves every candidate to its movePos and wins from a tween's completion,
 * while a wrong one animates the cover and the cross and unlocks them at the end. Everything after
 * the tap is driven by chained tweens, with no state kept beyond the lock.
 */
#include "puzzles/play/Level16.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q16TouchController.h"

ML_REGISTER_COMPONENT(Level16, LevelMapBase);

void Level16::Reflect(eng::Fields<Level16>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level16::touchObjs);
    f.Add("trueIndex", &Level16::trueIndex);
    f.Add("maskObjs", &Level16::maskObjs);
    f.Add("winEff", &Level16::winEff);
}

void Level16::Start() {
    for (size_t i = 0; i < touchObjs.size(); ++i) {
        if (Q16TouchController* t = touchObjs[i].Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { CheckClick(index); });
        }
    }
}

void Level16::EnableTouch(bool enable) {
    for (auto& ref : touchObjs)
        if (Q16TouchController* t = ref.Get())
            t->EnableTouch(enable);
}

void Level16::CheckClick(int index) {
    if (index < 0 || index >= static_cast<int>(touchObjs.size()) || !touchObjs[index] ||
        gameState != GameState::Playing)
        return;
    EnableTouch(false);
    Q16TouchController* picked = touchObjs[index].Get();
    // Stays null when the list is shorter than the index or the slot is empty; such a candidate
    // simply has no cover to hide or fade.
    eng::GameObject* mask = index < static_cast<int>(maskObjs.size()) ? maskObjs[index].Get() : nullptr;
    if (index == trueIndex) {
        DragLevelKit::Sound(AudioType::TrueAnswer);
        DragLevelKit::Show(mask, false);
        if (picked->trueObj)
            picked->trueObj->transform.localScale = {1, 1};
        for (auto& ref : touchObjs) {
            Q16TouchController* t = ref.Get();
            if (!t)
                continue;
            if (t == picked) {
                // The picked one arrives in 0.5 s and the others take 1 s, so the win is declared
                // while they are still on their way.
                eng::Tweener::Move(t->gameObject, t->movePos, 0.5f);
                eng::Tweener::Scale(t->gameObject, eng::Vec2{1, 1}, 0.5f)->OnComplete([this] {
                    DragLevelKit::Play(winEff);
                    // Half a second has passed since the check at the top, so the state is tested
                    // again before completing.
                    if (gameState == GameState::Playing)
                        LevelComplete(false, AudioType::Win);
                });
            } else {
                eng::Tweener::Move(t->gameObject, t->movePos, 1.0f);
            }
        }
        return;
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
    if (mask) {
        // Every part of the cover fades out and back to its own colour, not to white.
        for (eng::SpriteRenderer* part : mask->GetComponentsInChildren<eng::SpriteRenderer>()) {
            eng::Color own = part->color;
            eng::Color clear = own;
            // Only alpha changes, so the part fades without shifting its hue.
            clear.a = 0;
            // The second fade starts 0.5 s later, so the part is held through a reference and
            // tested before it is used again.
            eng::Ref<eng::SpriteRenderer> ref(part);
            eng::Tweener::Color(part, clear, 0.5f)->OnComplete([ref, own] {
                if (ref)
                    eng::Tweener::Color(ref.Get(), own, 0.5f);
            });
        }
    }
    eng::GameObject* cross = picked->falseObj.Get();
    if (!cross) {
        // The unlock hangs on the end of the cross's tweens, so without a cross it has to happen
        // here or no candidate could be tapped again.
        EnableTouch(true);
        return;
    }
    // The cross grows for 0.5 s and shrinks for 0.5 s, so taps return after 1 s, the same time the
    // cover needs to fade out and back.
    eng::Tweener::Scale(cross, eng::Vec2{1, 1}, 0.5f)->OnComplete([this, cross] {
        eng::Tweener::Scale(cross, eng::Vec2{0, 0}, 0.5f)->OnComplete([this] { EnableTouch(true); });
    });
}
