/*
 * Drives a hand and a fill bar from a repeating timer until a full turn wins, unless a click loses
 * first. Start works out the angle of one step and starts the timer, Tick turns elapsed frame time
 * into whole steps, and Stop runs the win once the turn is complete. Both endings disable the
 * collider, kill the timer and set timerID to -1.
 */
#include "puzzles/play/Level20.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/WinFace.h"
#include "services/TimerHelper.h"

#include <algorithm>
#include <cmath>

ML_REGISTER_COMPONENT(Level20, LevelMapBase);

void Level20::Reflect(eng::Fields<Level20>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("catAnim", &Level20::catAnim);
    f.Add("clockCanvas", &Level20::clockCanvas);
    f.Add("clockKim", &Level20::clockKim);
    f.Add("slider", &Level20::slider);
    f.Add("xObj", &Level20::xObj);
    f.Add("clockSetTime", &Level20::clockSetTime);
    f.Add("winEff", &Level20::winEff);
    f.Add("loseEff", &Level20::loseEff);
}

void Level20::Start() {
    collider = gameObject->GetComponent<eng::Collider2D>();
    steps_ = 0;
    owed_ = 0;
    // With 5 seconds, 360 / 5 * 0.005 gives 0.36 degrees a step, so 1000 steps make the turn. A
    // time of zero or less gives a single step of 360 and avoids the division.
    angle_ = clockSetTime > 0 ? 360 / clockSetTime * kStep : 360;
    // The old timer goes before its handle is overwritten, or two timers could drive Tick.
    TimerHelper::KillTimer(timerID);
    timerID = TimerHelper::SetRepeatTimer([this] { Tick(); }, kStep);
}

void Level20::Tick() {
    // Timers fire at most once a frame, far slower than the step: turn by every step of game time
    // that has passed, so the clock takes clockSetTime seconds and not one frame per step.
    owed_ += eng::Time::deltaTime / kStep;
    // A frame of 0.016 s adds 3.2 steps: 3 are due now and 0.2 carries over. The 1e-3 lets a sum
    // like 2.9999 count as 3, and the minimum of 1 moves the clock on each call.
    int due = std::max(1, static_cast<int>(std::floor(owed_ + 1e-3f)));
    // A forced or rounded-up step can take more than was owed; the clamp drops that debt.
    owed_ = std::max(0.0f, owed_ - due);
    // Half a step of slack: summed steps must not add one past the full turn.
    for (int i = 0; i < due; ++i) {
        // At 0.36 degrees the limit is 359.82: 999 steps give 359.64 and go on, 1000 give 360 and
        // stop. Checking before the increment lets the full turn be drawn first.
        if (steps_ * angle_ >= 360 - angle_ * 0.5f) {
            Stop();
            return;
        }
        ++steps_;
        float turned = std::min(360.0f, steps_ * angle_);
        if (clockKim)
            clockKim->transform.localRotation = -turned;
        if (eng::Image* s = slider.Get())
            s->fillAmount = turned / 360;
    }
}

void Level20::Stop() {
    DragLevelKit::Sound(AudioType::OcClock);
    TimerHelper::KillTimer(timerID);
    timerID = -1;
    if (eng::Collider2D* c = collider.Get())
        c->SetEnabled(false);
    if (eng::Animator* a = clockCanvas.Get())
        a->Play("lv91");
    if (eng::SkeletonAnimation* cat = catAnim.Get()) {
        cat->AnimationState().SetAnimation(0, "win", true);
        WinFace::ShowOn(cat->gameObject, true);
    }
    DragLevelKit::Play(winEff);
    if (gameState == GameState::Playing)
        LevelComplete(false, AudioType::Win);
}

void Level20::OnPointerClick(eng::PointerEventData&) {
    if (gameState != GameState::Playing)
        return;
    DragLevelKit::Sound(AudioType::OcClock);
    if (eng::Collider2D* c = collider.Get())
        c->SetEnabled(false);
    if (eng::Animator* a = clockCanvas.Get())
        a->Play("lv91");
    DragLevelKit::Sound(AudioType::FalseAnswer);
    if (eng::SkeletonAnimation* cat = catAnim.Get()) {
        cat->AnimationState().SetAnimation(0, "lose", true);
        WinFace::ShowOn(cat->gameObject, false);
    }
    DragLevelKit::Play(loseEff);
    // A timer left running would reach Stop, which plays "win" over the losing animation whatever
    // the game state.
    TimerHelper::KillTimer(timerID);
    timerID = -1;
    LevelLose();
}
