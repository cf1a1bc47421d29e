#pragma once

#include "engine/anim/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace eng {

enum class LoopType { Restart, Yoyo };

/// One running interpolation made by Tweener. Start values are read when the tween begins (after
/// its delay), so a tween made now moves from wherever the target is then. Setters return the tween
/// for chaining: Tweener::Move(obj, p, 0.5f)->SetEase(Ease::OutBack).OnComplete(done).
///
/// A tween bound to an object stops silently (no OnComplete) once that object is destroyed. It runs
/// in scaled time unless SetUnscaled(true) (for UI that must move while the game is paused).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    /// Seconds of scaled (or unscaled) time before the tween begins.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// `count` cycles in all (-1: for ever). Yoyo plays every second cycle backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled);
    /// Binds the tween to `obj` for Tweener::Kill and stale-target checks (factories do this).
    Tween& SetTarget(GameObject* obj);
    /// Runs once when the last cycle ends (or at Kill(complete = true)); not when the tween is
    /// killed without completing or its target is destroyed.
    Tween& OnComplete(std::function<void()> fn);
    /// Runs after every applied step.
    Tween& OnUpdate(std::function<void()> fn);

    /// The shared handle of this tween, for keeping it after chained settings.
    std::shared_ptr<Tween> AsHandle() { return shared_from_this(); }

    /// Stops the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    bool Unscaled() const { return unscaled_; }
    /// The bound object, null when none or destroyed.
    GameObject* Target() const { return target_.Get(); }
    bool HasTarget() const { return hasTarget_; }
    /// Seconds played since the tween began (delay excluded, all cycles).
    float Elapsed() const { return position_; }

    /// Use Tweener's factories; `begin` reads start values, `apply` writes eased progress 0..1.
    Tween(float duration, std::function<void()> begin, std::function<void(float)> apply);

    /// Advances by `dt` seconds; false once the tween is finished or killed (Tweener drops it).
    bool Advance(float dt);

private:
    void Begin();
    void ApplyAt(float position);
    bool TargetLost() const { return hasTarget_ && !target_; }
    /// Drops every callback, so nothing they hold (a sequence holding this tween) outlives it.
    void Release();

    float duration_;
    float delay_ = 0;
    float delayLeft_ = 0;
    float position_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool killed_ = false;
    bool hasTarget_ = false;
    Ref<GameObject> target_;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

} // namespace eng
