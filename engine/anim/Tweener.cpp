/*
 * Keeps every running tween in one shared list and advances it once per frame. The factories
 * differ only in how they read a start value and write a blended one; they build through Make,
 * mostly by way of Between, which binds the tween to its object and adds it to the list. The first
 * tween added hooks Update into the engine. Killing only marks a tween as stopped, and the entry
 * leaves the list in a later sweep, so code that reads the list has to check IsActive.
 */
#include "engine/anim/Tweener.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

namespace eng {

namespace {

// Below the timers (order 100), so a tween finishing this frame is seen by a timer of the same frame.
constexpr int kTweenHookOrder = 10;

struct TweenList {
    std::vector<Tweener::Handle> tweens;
    bool hooked = false;
    bool updating = false; ///< the list is being walked: killed tweens are swept by the walk
};

// Built on first use, so it is ready whenever the first tween is added.
TweenList& L() {
    static TweenList l;
    return l;
}

// One hook serves all tweens; a second would advance each of them twice per frame.
void EnsureHook() {
    if (L().hooked)
        return;
    L().hooked = true;
    Engine::Get().AddHook(
        Engine::Phase::PostUpdate, [] { Tweener::Update(Time::deltaTime, Time::unscaledDeltaTime); },
        kTweenHookOrder);
}

// Either callback may be null: Float needs no begin, and DelayedCall needs neither.
Tweener::Handle Make(GameObject* obj, float duration, std::function<void()> begin,
                     std::function<void(float)> apply) {
    auto t = std::make_shared<Tween>(duration, std::move(begin), std::move(apply));
    t->SetTarget(obj);
    return Tweener::Add(std::move(t));
}

/// Start value read at begin, written lerped each step; the object is reached through a Ref so a
/// destroyed one is never touched.
template <class V, class Get, class Set>
Tweener::Handle Between(GameObject* obj, V to, float duration, Get get, Set set) {
    if (!obj) {
        // Handed back already stopped, so settings and callbacks given to it never run.
        Log::Warning("tween on no object");
        auto dead = Make(nullptr, 0, nullptr, nullptr);
        dead->Kill();
        return dead;
    }
    using Start = decltype(get(obj));
    // Begin writes this slot and apply reads it, so both closures share it. Its type comes from
    // the getter and may differ from V: the Vec2 form of Move keeps a Vec3 start for its z.
    auto from = std::make_shared<Start>();
    Ref<GameObject> ref(obj);
    return Make(
        obj, duration,
        [ref, from, get] {
            if (GameObject* o = ref.Get())
                *from = get(o);
        },
        [ref, from, to, set](float t) {
            if (GameObject* o = ref.Get())
                set(o, *from, to, t);
        });
}

} // namespace

// A null handle is passed back without being listed. There is no check for duplicates, so a tween
// added twice would advance twice per update.
Tweener::Handle Tweener::Add(Handle tween) {
    EnsureHook();
    if (tween)
        L().tweens.push_back(tween);
    return tween;
}

Tweener::Handle Tweener::Move(GameObject* obj, Vec3 to, float duration) {
    return Between(
        obj, to, duration, [](GameObject* o) { return o->transform.Position(); },
        [](GameObject* o, Vec3 a, Vec3 b, float t) { o->transform.SetPosition(Vec3::Lerp(a, b, t)); });
}

Tweener::Handle Tweener::Move(GameObject* obj, Vec2 to, float duration) {
    return Between(
        obj, to, duration, [](GameObject* o) { return o->transform.Position(); },
        [](GameObject* o, Vec3 a, Vec2 b, float t) {
            // The z written is the one read at the start, so changes made to z while the tween
            // runs are overwritten.
            o->transform.SetPosition(Vec3(Vec2::Lerp(a.xy(), b, t), a.z));
        });
}

Tweener::Handle Tweener::MoveX(GameObject* obj, float x, float duration) {
    return Between(
        obj, x, duration, [](GameObject* o) { return o->transform.Position().x; },
        [](GameObject* o, float a, float b, float t) {
            // The position is read again at each step and only x replaced, so a MoveY on the same
            // object can run alongside.
            Vec3 p = o->transform.Position();
            p.x = eng::Lerp(a, b, t);
            o->transform.SetPosition(p);
        });
}

Tweener::Handle Tweener::MoveY(GameObject* obj, float y, float duration) {
    return Between(
        obj, y, duration, [](GameObject* o) { return o->transform.Position().y; },
        [](GameObject* o, float a, float b, float t) {
            Vec3 p = o->transform.Position();
            p.y = eng::Lerp(a, b, t);
            o->transform.SetPosition(p);
        });
}

Tweener::Handle Tweener::LocalMove(GameObject* obj, Vec3 to, float duration) {
    return Between(
        obj, to, duration, [](GameObject* o) { return o->transform.localPosition; },
        [](GameObject* o, Vec3 a, Vec3 b, float t) { o->transform.localPosition = Vec3::Lerp(a, b, t); });
}

Tweener::Handle Tweener::LocalMoveX(GameObject* obj, float x, float duration) {
    // Touches x alone, which lets it run together with LocalMoveY.
    return Between(
        obj, x, duration, [](GameObject* o) { return o->transform.localPosition.x; },
        [](GameObject* o, float a, float b, float t) { o->transform.localPosition.x = eng::Lerp(a, b, t); });
}

Tweener::Handle Tweener::LocalMoveY(GameObject* obj, float y, float duration) {
    return Between(
        obj, y, duration, [](GameObject* o) { return o->transform.localPosition.y; },
        [](GameObject* o, float a, float b, float t) { o->transform.localPosition.y = eng::Lerp(a, b, t); });
}

Tweener::Handle Tweener::Scale(GameObject* obj, Vec2 to, float duration) {
    return Between(
        obj, to, duration, [](GameObject* o) { return o->transform.localScale; },
        [](GameObject* o, Vec2 a, Vec2 b, float t) { o->transform.localScale = Vec2::Lerp(a, b, t); });
}

Tweener::Handle Tweener::Rotate(GameObject* obj, float degrees, float duration) {
    // A plain number blend with no shortest way round: from 350 to 10 it turns back through 180
    // instead of going 20 degrees forward.
    return Between(
        obj, degrees, duration, [](GameObject* o) { return o->transform.localRotation; },
        [](GameObject* o, float a, float b, float t) { o->transform.localRotation = eng::Lerp(a, b, t); });
}

Tweener::Handle Tweener::Color(GameObject* obj, eng::Color to, float duration) {
    // A null object is left to Between, which logs its own warning.
    if (obj && !PropertyBindings::FindColor(obj))
        Log::Warning("colour tween on \"", obj->name, "\", which has no colour");
    // Found again at each step: the drawing component may come and go while the object lives.
    return Between(
        obj, to, duration,
        [](GameObject* o) {
            auto a = PropertyBindings::FindColor(o);
            return a ? a->get() : eng::Color::White();
        },
        [](GameObject* o, eng::Color a, eng::Color b, float t) {
            if (auto acc = PropertyBindings::FindColor(o))
                acc->set(eng::Color::Lerp(a, b, t));
        });
}

Tweener::Handle Tweener::Fade(GameObject* obj, float alpha, float duration) {
    if (obj && !PropertyBindings::FindColor(obj))
        Log::Warning("fade tween on \"", obj->name, "\", which has no colour");
    return Between(
        obj, alpha, duration,
        [](GameObject* o) {
            auto a = PropertyBindings::FindColor(o);
            return a ? a->get().a : 1.0f;
        },
        [](GameObject* o, float a, float b, float t) {
            if (auto acc = PropertyBindings::FindColor(o)) {
                // The current colour is fetched at each step and only its alpha changed, so a red,
                // green or blue change made meanwhile survives.
                eng::Color c = acc->get();
                c.a = eng::Lerp(a, b, t);
                acc->set(c);
            }
        });
}

Tweener::Handle Tweener::Color(SpriteRenderer* renderer, eng::Color to, float duration) {
    Ref<SpriteRenderer> ref(renderer);
    // Holds the renderer as well as binding to its object. If the renderer alone is destroyed, the
    // tween writes nothing more but still runs to its end and calls OnComplete. A null renderer
    // gives an unbound tween that behaves the same way, unlike a null object in Between, which
    // comes back already stopped.
    return ColorTo(
        renderer ? renderer->gameObject : nullptr, [ref] { return ref ? ref->color : eng::Color::White(); },
        [ref](eng::Color c) {
            if (ref)
                ref->color = c;
        },
        to, duration);
}

Tweener::Handle Tweener::Fade(SpriteRenderer* renderer, float alpha, float duration) {
    Ref<SpriteRenderer> ref(renderer);
    auto from = std::make_shared<float>(1.0f);
    return Make(
        renderer ? renderer->gameObject : nullptr, duration,
        [ref, from] { *from = ref ? ref->color.a : 1.0f; },
        [ref, from, alpha](float t) {
            if (ref)
                ref->color.a = eng::Lerp(*from, alpha, t);
        });
}

Tweener::Handle Tweener::ColorTo(GameObject* obj, std::function<eng::Color()> get,
                                 std::function<void(eng::Color)> set, eng::Color to, float duration) {
    // Without a getter the blend starts from a default-built Color.
    auto from = std::make_shared<eng::Color>();
    return Make(
        obj, duration,
        [from, get] {
            if (get)
                *from = get();
        },
        [from, set, to](float t) {
            if (set)
                set(eng::Color::Lerp(*from, to, t));
        });
}

Tweener::Handle Tweener::Float(GameObject* obj, float from, float to, float duration,
                               std::function<void(float)> set) {
    // The start value is fixed by the caller, so there is nothing to read at begin.
    return Make(obj, duration, nullptr, [from, to, set](float t) {
        if (set)
            set(eng::Lerp(from, to, t));
    });
}

Tweener::Handle Tweener::DelayedCall(float delay, std::function<void()> fn, GameObject* obj) {
    // A tween of zero length finishes in the same step in which its delay runs out, and its
    // completion is the call. Even with a delay of 0, `fn` waits for a tween update and never runs
    // inside this function. Killing it with `complete` runs `fn` early.
    auto t = Make(obj, 0, nullptr, nullptr);
    t->SetDelay(delay).SetEase(Ease::Linear).OnComplete(std::move(fn));
    return t;
}

int Tweener::Kill(GameObject* obj, bool complete) {
    if (!obj)
        return 0;
    // Completion callbacks may add tweens: work on a copy.
    auto list = L().tweens;
    int n = 0;
    // IsActive is tested as each entry is reached, so a tween already stopped by an earlier
    // callback is not counted. Tweens that callbacks add are not in the copy and keep running.
    for (auto& t : list)
        if (t->IsActive() && t->Target() == obj) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweener::KillAll(bool complete) {
    auto list = L().tweens;
    int n = 0;
    for (auto& t : list)
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    // Erasing during Update would shift the entries under its index and make it skip some; its own
    // sweep removes them instead.
    if (!L().updating)
        std::erase_if(L().tweens, [](const Handle& t) { return !t->IsActive(); });
    return n;
}

int Tweener::TweeningCount(GameObject* obj) {
    if (!obj)
        return 0;
    int n = 0;
    for (auto& t : L().tweens)
        if (t->IsActive() && t->Target() == obj)
            ++n;
    return n;
}

int Tweener::ActiveCount() {
    int n = 0;
    for (auto& t : L().tweens)
        if (t->IsActive())
            ++n;
    return n;
}

void Tweener::Update(float scaledDt, float unscaledDt) {
    auto& list = L().tweens;
    L().updating = true;
    // Tweens added by callbacks land after `count` and run from the next update on.
    size_t count = list.size();
    // Walks by index because a callback that adds a tween can reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Handle t = list[i]; // kept alive while its callbacks run
        // The result can be ignored: Advance returns false only for a killed tween, and the sweep
        // below finds those through IsActive.
        t->Advance(t->Unscaled() ? unscaledDt : scaledDt);
    }
    L().updating = false;
    std::erase_if(list, [](const Handle& t) { return !t->IsActive(); });
}

} // namespace eng
