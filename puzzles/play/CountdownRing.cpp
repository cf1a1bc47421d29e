/*
 * Runs a timed confirmation ring and places it on screen. Run builds one shared state and grows
 * the ring, StartFilling takes the duration from the sound clip and starts a repeating timer, Tick
 * advances the fill, and Finish stops the timer, hides the ring and calls the caller back. The
 * closures of the tween and the timer pass the same state along, and the level's single timerID
 * slot holds the running timer. MoveOver is independent of that chain and only sets the position.
 */
#include "puzzles/play/CountdownRing.h"

#include "core/LevelMapBase.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzles/drag/DragLevelKit.h"
#include "services/TimerHelper.h"

#include <memory>

namespace {
// Owned jointly by the closures that carry it, so it lasts as long as a tween or timer can still
// call with it.
struct RingState {
    eng::Ref<LevelMapBase> level;
    eng::Ref<eng::GameObject> canvas;
    eng::Ref<eng::Image> fill;
    std::function<void()> done;
    float time = 0;
    float step = 0;
    float elapsed = 0;
};

// Takes the pointer by value: killing the timer may release the closure that holds the state, and
// this copy keeps it alive until done returns. The timer is stopped and its id cleared before done
// runs, so done can start another ring on the same level without losing the new timer.
void Finish(std::shared_ptr<RingState> s) {
    if (LevelMapBase* l = s->level.Get()) {
        TimerHelper::KillTimer(l->timerID);
        l->timerID = -1;
    }
    if (s->canvas)
        s->canvas->transform.localScale = {0, 0};
    if (s->done)
        s->done();
}

void Tick(std::shared_ptr<RingState> s) {
    // Half a step of slack: summed float steps must not add a 101st fill step.
    if (s->elapsed < s->time - s->step * 0.5f) {
        s->elapsed += s->step;
        if (eng::Image* img = s->fill.Get())
            img->fillAmount = s->elapsed / s->time;
        return;
    }
    // With a 2 s clip the step is 0.02 s and the limit 1.99 s: the 100th tick brings elapsed to
    // about 2 and fill to about 1, and the 101st tick ends up here.
    Finish(s);
}

void StartFilling(const std::shared_ptr<RingState>& s) {
    LevelMapBase* level = s->level.Get();
    if (!level)
        return;
    s->time = DragLevelKit::ClipLength(AudioType::Cooldown);
    s->step = s->time / 100;
    s->elapsed = 0;
    DragLevelKit::Sound(AudioType::Cooldown);
    // The level has one timer slot, so whatever ran in it is stopped before its id is overwritten.
    TimerHelper::KillTimer(level->timerID);
    // A zero-length clip has nothing to fill, and the timer service refuses a 0 s period (the
    // decision would never come): decide at once.
    if (s->step <= 0) {
        level->timerID = -1;
        Finish(s);
        return;
    }
    level->timerID = TimerHelper::SetRepeatTimer([s] { Tick(s); }, s->step);
}
} // namespace

void CountdownRing::Run(LevelMapBase* level, eng::Ref<eng::GameObject> canvas, eng::Ref<eng::Image> fill,
                        std::function<void()> done) {
    auto s = std::make_shared<RingState>();
    s->level = eng::Ref<LevelMapBase>(level);
    s->canvas = std::move(canvas);
    s->fill = std::move(fill);
    s->done = std::move(done);
    if (eng::Image* img = s->fill.Get())
        img->fillAmount = 0;
    eng::GameObject* c = s->canvas.Get();
    // With no ring object there is no growing tween to wait for, so the filling and the sound
    // start at once and done is still reached.
    if (!c) {
        StartFilling(s);
        return;
    }
    c->SetActive(true);
    eng::Tweener::Scale(c, eng::Vec2{1, 1}, 0.3f)->OnComplete([s] { StartFilling(s); });
}

void CountdownRing::MoveOver(eng::GameObject* ring, eng::Vec3 world) {
    if (!ring)
        return;
    eng::RectTransform* rect = ring->GetComponent<eng::RectTransform>();
    eng::Canvas* canvas = ring->GetComponentInParent<eng::Canvas>();
    eng::Camera* cam = eng::Camera::Main();
    if (!rect || !canvas) {
        world.z = ring->transform.Position().z;
        ring->transform.SetPosition(world);
        return;
    }
    if (!cam)
        return;
    // Measured from the bottom-left corner of the view, in canvas units.
    eng::Vec2 screen = cam->WorldToScreenPoint(world).xy();
    float scale = canvas->ScaleFactor();
    if (scale <= 0)
        return;
    // Both anchors sit in the parent's bottom-left corner, which makes anchoredPosition count from
    // there. Dividing by the scale turns pixels into canvas units: pixel x 960 at scale 2 becomes
    // 480.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {screen.x / scale, screen.y / scale};
    ring->transform.localPosition.x = 0;
    ring->transform.localPosition.y = 0;
}
