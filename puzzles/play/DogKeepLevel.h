#pragma once

#include "core/LevelMapBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/LevelPointer.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q61DragController.h"
#include "puzzles/play/Q61LoseController.h"

#include <algorithm>
#include <string>
#include <vector>

/// The run shared by the keep-the-dogs-safe levels (62, 63, 67): the dogs sleep in the air until
/// the first touch, then fall onto whatever the player draws; a dog in the lose area loses, ten
/// seconds without one wins. `State` is the level's own mode enumeration (PREPARE, PLAYING, END).
/// The drawing itself is the template's LinesDrawer, switched off once the run is decided.
template <class State> class DogKeepLevel : public LevelMapBase {
public:
    State state = State::PREPARE;
    /// Plays "TutBouncy"; its bool "Hide" sends the hand away.
    eng::Ref<eng::Animator> handAnimator;
    eng::Ref<eng::GameObject> prepareImageTitle;
    eng::Ref<eng::Slider> progress;
    eng::Ref<eng::GameObject> dogObject;
    eng::Ref<eng::GameObject> dogObject2;
    /// Carries no callback in these levels.
    eng::Ref<Q61DragController> tObject;
    eng::Ref<Q61LoseController> losecollider;
    eng::Ref<eng::ParticleSystem> winEffect;
    eng::Ref<eng::ParticleSystem> loseEffect;
    /// Seconds left to hold out.
    float timeCount = 10;
    eng::Vec3 diffPos;

    void Start() override { SwitchToPrepareMode(); }

    void Update() override {
        if (state == State::PREPARE) {
            if (LevelPointer::HeldOn(gameObject))
                SwitchToPlayMode();
        } else if (state == State::PLAYING) {
            timeCount -= eng::Time::deltaTime;
            if (eng::Slider* s = progress.Get())
                s->SetValue(std::max(0.0f, timeCount / 10));
            if (timeCount <= 0)
                SwitchToEndMode(true);
        }
    }

    void SwitchToPrepareMode() {
        state = State::PREPARE;
        if (eng::Animator* hand = handAnimator.Get())
            hand->Play("TutBouncy");
        if (eng::Slider* s = progress.Get())
            DragLevelKit::Show(s->gameObject, false);
        DragLevelKit::Show(prepareImageTitle, true);
        timeCount = 10;
        for (eng::Rigidbody2D* rb : Bodies())
            rb->Sleep();
    }

    void SwitchToPlayMode() {
        state = State::PLAYING;
        if (eng::Slider* s = progress.Get()) {
            DragLevelKit::Show(s->gameObject, true);
            s->SetValue(1);
        }
        DragLevelKit::Show(prepareImageTitle, false);
        if (eng::Animator* hand = handAnimator.Get())
            hand->SetBool("Hide", true);
        for (eng::Rigidbody2D* rb : Bodies())
            rb->WakeUp();
        if (Q61LoseController* lose = losecollider.Get())
            lose->SetCollisionCallback([this](const std::string& name) {
                auto names = DogNames();
                if (state == State::PLAYING && std::find(names.begin(), names.end(), name) != names.end())
                    SwitchToEndMode(false);
            });
    }

    void SwitchToEndMode(bool isWin) {
        state = State::END;
        if (eng::Slider* s = progress.Get())
            DragLevelKit::Show(s->gameObject, false);
        for (eng::Rigidbody2D* rb : Bodies())
            rb->Sleep();
        // Nothing more is drawn once the run is decided; the lines drawn stay under the dogs.
        if (LinesDrawer* drawer = gameObject->GetComponentInChildren<LinesDrawer>()) {
            drawer->EndDraw();
            drawer->SetEnabled(false);
        }
        if (gameState != GameState::Playing)
            return;
        if (isWin) {
            DragLevelKit::Play(winEffect);
            LevelComplete(false, AudioType::Win);
        } else {
            DragLevelKit::Play(loseEffect);
            DragLevelKit::Sound(AudioType::FalseAnswer);
            LevelLose();
        }
    }

protected:
    /// The dogs of this level, in order.
    virtual std::vector<eng::GameObject*> Dogs() const { return {dogObject.Get(), dogObject2.Get()}; }
    /// Names of the dogs that lose in the lose area.
    virtual std::vector<std::string> DogNames() const { return {"24_Dog_normal", "24_Dog_normal (1)"}; }

    template <class T> static void ReflectShared(eng::Fields<T>& f) {
        f.template Inherit<LevelMapBase>();
        f.Add("handAnimator", &DogKeepLevel::handAnimator);
        f.Add("prepareImageTitle", &DogKeepLevel::prepareImageTitle);
        f.Add("progress", &DogKeepLevel::progress);
        f.Add("dogObject", &DogKeepLevel::dogObject);
        f.Add("dogObject2", &DogKeepLevel::dogObject2);
    }
    template <class T> static void ReflectRest(eng::Fields<T>& f) {
        f.Add("tObject", &DogKeepLevel::tObject);
        f.Add("losecollider", &DogKeepLevel::losecollider);
        f.Add("winEffect", &DogKeepLevel::winEffect);
        f.Add("loseEffect", &DogKeepLevel::loseEffect);
        f.Add("timeCount", &DogKeepLevel::timeCount);
    }

private:
    std::vector<eng::Rigidbody2D*> Bodies() const {
        std::vector<eng::Rigidbody2D*> out;
        for (eng::GameObject* dog : Dogs())
            if (dog)
                if (auto* rb = dog->GetComponent<eng::Rigidbody2D>())
                    out.push_back(rb);
        return out;
    }
};
