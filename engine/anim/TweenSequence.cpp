/*
 * Runs stored steps in order, with each tween's completion callback starting the next step.
 * RunFrom is the whole engine: it loops over steps that return no handle and leaves as soon as one
 * returns a live tween. Play enters it once.
 */
#include "engine/anim/TweenSequence.h"

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<TweenSequence> TweenSequence::Make(GameObject* obj) {
    auto s = std::make_shared<TweenSequence>();
    s->target_.Reset(obj);
    s->bound_ = obj != nullptr;
    return s;
}

TweenSequence& TweenSequence::Append(Step makeTween) {
    if (makeTween)
        steps_.push_back(std::move(makeTween));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // The target is looked up when the wait's turn comes, not when it is added.
    steps_.push_back([this, seconds] { return Tweener::DelayedCall(seconds, nullptr, target_.Get()); });
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    steps_.push_back([fn] {
        if (fn)
            fn();
        return Tweener::Handle{};
    });
    return *this;
}

TweenSequence& TweenSequence::Play() {
    if (started_)
        return *this;
    started_ = playing_ = true;
    RunFrom(0);
    return *this;
}

void TweenSequence::Kill() {
    playing_ = false;
    if (current_)
        current_->Kill();
    current_.reset();
}

void TweenSequence::RunFrom(size_t index) {
    // Calls run at once; the first tween of the rest carries the chain on in its completion.
    for (; index < steps_.size() && playing_; ++index) {
        if (bound_ && !target_) {
            playing_ = false;
            return;
        }
        Tweener::Handle t = steps_[index]();
        if (!t)
            continue;
        if (!t->IsActive())
            break; // a step that could not start ends the sequence
        auto self = shared_from_this();
        current_ = t;
        // The callback's shared pointer keeps the sequence alive while the tween runs, even if the
        // caller kept no handle. The tween drops it on finishing or being killed, which breaks the
        // ownership loop through current_.
        t->OnComplete([self, index] { self->RunFrom(index + 1); });
        return;
    }
    playing_ = false;
    current_.reset();
}

} // namespace eng
