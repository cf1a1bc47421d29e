/*
 * Steps one tween through its delay, its begin callback, its cycles and its end. Advance carries
 * the normal course and Kill cuts it short; both reach ApplyAt, which turns seconds played into
 * eased progress. Once killed_ is set the tween never runs again, and Release then drops its
 * callbacks.
 */
#include "engine/anim/Tween.h"

#include <cmath>

namespace eng {

Tween::Tween(float duration, std::function<void()> begin, std::function<void(float)> apply)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0), begin_(std::move(begin)),
      apply_(std::move(apply)) {}

Tween& Tween::SetDelay(float seconds) {
    // Sets the countdown too, so a later call starts the wait afresh.
    delay_ = delayLeft_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(GameObject* obj) {
    target_.Reset(obj);
    // Remembered apart from the Ref, which reads null both for no target and for a destroyed one.
    hasTarget_ = obj != nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (!killed_) // a stopped tween never calls back: do not keep what the callback holds
        onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (!killed_)
        onUpdate_ = std::move(fn);
    return *this;
}

void Tween::Release() {
    begin_ = nullptr;
    apply_ = nullptr;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
}

void Tween::Begin() {
    if (started_)
        return;
    started_ = true;
    if (begin_)
        begin_();
}

// With duration 2 and 3 loops, position 5 is cycle 2 at local 0.5; position 6 counts as finished
// and gives 1, where fmod alone would snap back to 0.
void Tween::ApplyAt(float position) {
    if (!apply_)
        return;
    float t = 1;
    if (duration_ > 0) {
        bool finished = loops_ > 0 && position >= duration_ * static_cast<float>(loops_);
        int cycle = finished ? loops_ - 1 : static_cast<int>(std::floor(position / duration_));
        float local = finished ? 1.0f : std::fmod(position, duration_) / duration_;
        if (loopType_ == LoopType::Yoyo && cycle % 2 == 1)
            local = 1 - local;
        t = local;
    } else if (loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0) {
        t = 0;
    }
    // Easing follows the mirroring, so a backward Yoyo cycle retraces the same curve.
    apply_(EaseValue(ease_, t));
}

bool Tween::Advance(float dt) {
    if (killed_)
        return false;
    if (TargetLost()) {
        killed_ = true;
        Release();
        return false;
    }
    if (paused_)
        return true;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0)
            return true;
        // Time beyond the delay is played at once: 0.1 left and a dt of 0.25 leave 0.15 to play.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    Begin();
    position_ += dt;
    bool done = loops_ > 0 && position_ >= duration_ * static_cast<float>(loops_);
    if (loops_ < 0 && duration_ <= 0)
        done = true; // an endless loop of nothing would spin for ever
    ApplyAt(position_);
    if (onUpdate_ && !TargetLost())
        onUpdate_();
    if (!done)
        return !killed_;
    if (killed_)
        return false;
    killed_ = true;
    // Moved out first, because Release clears the member before the callback runs.
    auto fn = std::move(onComplete_);
    Release();
    if (fn && !TargetLost())
        fn();
    return false;
}

void Tween::Kill(bool complete) {
    if (killed_)
        return;
    killed_ = true;
    if (!complete || TargetLost()) {
        Release();
        return;
    }
    // A tween killed during its delay has not read its start values yet.
    Begin();
    if (loops_ > 0)
        ApplyAt(duration_ * static_cast<float>(loops_));
    else if (apply_)
        apply_(1); // an endless loop completes on its target value
    auto fn = std::move(onComplete_);
    Release();
    if (fn)
        fn();
}

} // namespace eng
