#pragma once

#include "engine/anim/Tweener.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

/// Steps run one after another: tweens (made when their turn comes, so they start from where the
/// previous step left things), waits and calls. Built, then played:
///   TweenSequence::Make(obj)->Append([=] { return Tweener::Fade(mask, 0, 0.5f); })
///       .Append([=] { return Tweener::Fade(mask, 1, 0.5f); }).AppendCallback(enableAll).Play();
/// Each step is an ordinary tween, so Tweener::Kill of its object (or of the sequence's object, which
/// binds the waits and calls) stops the sequence there; a step's target destroyed stops it silently.
class TweenSequence : public std::enable_shared_from_this<TweenSequence> {
public:
    using Step = std::function<Tweener::Handle()>;

    /// A sequence bound to `obj` (may be null) for its waits and calls.
    static std::shared_ptr<TweenSequence> Make(GameObject* obj = nullptr);

    TweenSequence& Append(Step makeTween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    /// Runs the calls before the first tween now and starts that tween (it moves from the next tween
    /// update on). Each later step starts when the one before completes. Playing twice is ignored.
    TweenSequence& Play();
    /// Stops the running step; no later step runs.
    void Kill();
    /// False once the last step is done or a step was stopped.
    bool IsPlaying() const { return playing_ && (!current_ || current_->IsActive()); }

private:
    void RunFrom(size_t index);

    Ref<GameObject> target_;
    bool bound_ = false;
    std::vector<Step> steps_;
    Tweener::Handle current_;
    bool playing_ = false;
    bool started_ = false;
};

} // namespace eng
