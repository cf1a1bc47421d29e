#pragma once

#include "engine/anim/PropertyBindings.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace eng {

class GameObject;
class SpriteRenderer;

/// The tweening facility. Every factory starts a tween at once (it begins at the next tween update,
/// after its delay) and returns it for further settings; the default ease is OutQuad. Tweens run in
/// the frame's PostUpdate phase before timers, in scaled time (frozen at timeScale 0) unless set to
/// unscaled. Durations are seconds; positions are world units unless the name says Local.
///
/// A tween made for an object is bound to it: Kill(obj) stops it, and it stops silently when the
/// object is destroyed. Callbacks may start and kill tweens freely.
class Tweener {
public:
    using Handle = std::shared_ptr<Tween>;

    /// World position. The Vec2 form keeps the object's z.
    static Handle Move(GameObject* obj, Vec3 to, float duration);
    static Handle Move(GameObject* obj, Vec2 to, float duration);
    static Handle MoveX(GameObject* obj, float x, float duration);
    static Handle MoveY(GameObject* obj, float y, float duration);
    static Handle LocalMove(GameObject* obj, Vec3 to, float duration);
    static Handle LocalMoveX(GameObject* obj, float x, float duration);
    static Handle LocalMoveY(GameObject* obj, float y, float duration);
    /// Local scale.
    static Handle Scale(GameObject* obj, Vec2 to, float duration);
    static Handle Scale(GameObject* obj, float to, float duration) {
        return Scale(obj, Vec2{to, to}, duration);
    }
    /// Local z-rotation in degrees (no wrapping: 0 to 720 turns twice).
    static Handle Rotate(GameObject* obj, float degrees, float duration);
    /// The colour of whatever draws `obj` (sprite renderer, image...: see PropertyBindings). Logs a
    /// warning and returns a tween that changes nothing when `obj` has no colour.
    static Handle Color(GameObject* obj, eng::Color to, float duration);
    /// Alpha only of the same colour.
    static Handle Fade(GameObject* obj, float alpha, float duration);
    /// The colour (or alpha) of this very renderer, bound to its object.
    static Handle Color(SpriteRenderer* renderer, eng::Color to, float duration);
    static Handle Fade(SpriteRenderer* renderer, float alpha, float duration);
    /// Any colour, read and written through the accessors, bound to `obj` (may be null: unbound).
    static Handle ColorTo(GameObject* obj, std::function<eng::Color()> get,
                          std::function<void(eng::Color)> set, eng::Color to, float duration);
    /// A float from `from` to `to`, handed to `set` each step; bound to `obj` (may be null).
    static Handle Float(GameObject* obj, float from, float to, float duration,
                        std::function<void(float)> set);
    /// Runs `fn` after `delay` seconds; bound to `obj` when given (not run once it is destroyed).
    /// An unbound call outlives scene loads: bind it to the object whose code it calls.
    static Handle DelayedCall(float delay, std::function<void()> fn, GameObject* obj = nullptr);

    /// Stops every tween bound to `obj`; with `complete` each jumps to its end and runs OnComplete.
    /// Returns how many were stopped.
    static int Kill(GameObject* obj, bool complete = false);
    static int KillAll(bool complete = false);
    /// Tweens bound to `obj` that are still running (or waiting on their delay).
    static int TweeningCount(GameObject* obj);
    static bool IsTweening(GameObject* obj) { return TweeningCount(obj) > 0; }
    static int ActiveCount();

    /// Advances every tween: scaled ones by `scaledDt`, unscaled ones by `unscaledDt`. Called by the
    /// frame loop; tweens made during the update wait for the next one.
    static void Update(float scaledDt, float unscaledDt);

    /// Adds a tween made by hand (also used by the factories).
    static Handle Add(Handle tween);
};

} // namespace eng
