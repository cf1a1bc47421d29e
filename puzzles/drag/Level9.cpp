/*
 * Handles one guess at a time: a piece dropped on the target flies in, a countdown fills, and the
 * piece's index is compared with trueIndex. Control passes from EndDrag through Arrived and
 * StartCountdown to repeated CountdownTick calls and then Judge, with the index carried along in
 * the callbacks. busy_ is taken at the drop and given back only after a wrong guess, so a right
 * one leaves the pieces locked.
 */
#include "puzzles/drag/Level9.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"
#include "services/AnimSP.h"
#include "services/TimerHelper.h"

ML_REGISTER_COMPONENT(Level9, LevelMapBase);

void Level9::Reflect(eng::Fields<Level9>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level9::dragObjs);
    f.Add("checkPoint", &Level9::checkPoint);
    f.Add("trueIndex", &Level9::trueIndex);
    f.Add("coolDownCanvas", &Level9::coolDownCanvas);
    f.Add("coolDownImage", &Level9::coolDownImage);
    f.Add("xObj", &Level9::xObj);
    f.Add("vObj", &Level9::vObj);
    f.Add("winEff", &Level9::winEff);
    f.Add("countryText", &Level9::countryText);
    f.Add("country", &Level9::country);
}

void Level9::Start() {
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            d->index = static_cast<int>(i);
            // Only the release matters: the overlap with the target is measured at that moment, so
            // no contacts are tracked.
            d->SetDragCallback(
                nullptr, [this](int index) { EndDrag(index); }, nullptr);
        }
    }
}

// Arrived locks the pieces only when the flight has ended, so another piece may be in the finger
// at that point.
void Level9::EnableDrag(bool enable) {
    for (auto& ref : dragObjs) {
        Q9DragController* d = ref.Get();
        if (!d)
            continue;
        // A piece still held while the drags lock would never hear its release: it flies home.
        if (!enable && d->isDragging) {
            d->isDragging = false;
            d->MoveToOriginal(true, nullptr);
        }
        d->EnableDrag(enable);
    }
}

void Level9::EndDrag(int index) {
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q9DragController* d = dragObjs[index].Get();
    eng::Collider2D* target = checkPoint.Get();
    if (!d)
        return;
    // A drop during another guess, after the end of play or beside the target has the same
    // outcome: the piece goes home.
    if (busy_ || gameState != GameState::Playing || !target ||
        !BoxCheck::Overlap(target, DragLevelKit::ColliderOf(d))) {
        d->MoveToOriginal(true, nullptr);
        return;
    }
    busy_ = true;
    eng::Vec3 to = target->transform().Position();
    // 0.3 s per unit of distance: a piece let go 2 units away takes 0.6 s.
    float duration = eng::Vec3::Distance(d->transform().Position(), to) * 0.3f;
    eng::Tweener::Move(d->gameObject, to, duration)->OnComplete([this, index] { Arrived(index); });
}

void Level9::Arrived(int index) {
    EnableDrag(false);
    dragObjs[index]->EnableAnimator(false);
    // An earlier guess left the image full, so it is emptied before the overlay grows back.
    if (eng::Image* img = coolDownImage.Get())
        img->fillAmount = 0;
    if (!coolDownCanvas) {
        StartCountdown(index);
        return;
    }
    coolDownCanvas->SetActive(true);
    eng::Tweener::Scale(coolDownCanvas.Get(), eng::Vec2{1, 1}, 0.3f)->OnComplete([this, index] {
        StartCountdown(index);
    });
}

void Level9::StartCountdown(int index) {
    time_ = DragLevelKit::ClipLength(AudioType::Cooldown);
    // The clip is cut into 100 equal steps; a 3 s clip gives a tick every 0.03 s.
    step_ = time_ / 100;
    tempTime_ = 0;
    DragLevelKit::Sound(AudioType::Cooldown);
    // Without a clip there is nothing to count down: judge at once rather than spin a 0 s timer.
    if (step_ <= 0) {
        Judge(index);
        return;
    }
    // An earlier timer still running under this id would tick the same counters.
    TimerHelper::KillTimer(timerID);
    timerID = TimerHelper::SetRepeatTimer([this, index] { CountdownTick(index); }, step_);
}

// With a 3 s clip, calls 1 to 100 raise tempTime_ to about 3. Call 101 finds it above 2.985 and
// judges, so the full image stands for one step.
void Level9::CountdownTick(int index) {
    // Half a step of slack: summed float steps must not add a 101st tick.
    if (tempTime_ < time_ - step_ * 0.5f) {
        tempTime_ += step_;
        if (eng::Image* img = coolDownImage.Get())
            img->fillAmount = tempTime_ / time_;
        return;
    }
    // The timer repeats, so it has to be stopped before Judge or the same piece would be judged
    // again.
    TimerHelper::KillTimer(timerID);
    timerID = -1;
    Judge(index);
}

void Level9::Judge(int index) {
    // Hidden by scale alone; the next Arrived grows it from 0 again.
    if (coolDownCanvas)
        coolDownCanvas->transform.localScale = {0, 0};
    if (index == trueIndex) {
        if (AnimSP* v = vObj.Get()) {
            // The action is set before the mark is activated, since its animation reports the end
            // through it.
            v->SetAction([this] {
                DragLevelKit::Play(winEff);
                // The mark takes time to play, so the state is checked again before winning.
                if (gameState == GameState::Playing)
                    LevelComplete(false, AudioType::Win);
            });
            v->gameObject->SetActive(true);
        } else {
            DragLevelKit::Play(winEff);
            LevelComplete(false, AudioType::Win);
        }
        if (eng::Localize* l = countryText.Get()) {
            l->gameObject->SetActive(true);
            l->SetTerm(country);
        }
        DragLevelKit::Sound(AudioType::TrueAnswer);
        return;
    }
    // Opens the drags for every piece and frees busy_ last. No callback is passed to the way home,
    // so nothing here waits for the landing.
    auto retry = [this, index] {
        if (Q9DragController* d = dragObjs[index].Get()) {
            d->MoveToOriginal(true, nullptr);
            d->EnableAnimator(true);
        }
        EnableDrag(true);
        busy_ = false;
    };
    if (AnimSP* x = xObj.Get()) {
        x->SetAction(retry);
        x->gameObject->SetActive(true);
    } else {
        retry();
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
}
