/*
 * Runs an AnimatorController's state machine on a game object and samples the current state's clip
 * onto it. The Live set calls Tick, which takes parameter transitions, moves time, writes the
 * pose, runs event and end calls, and last tries the transitions that need the end. A new state is
 * entered through EnterState, which resets the time and loop bookkeeping but writes no pose; its
 * callers see to that. values_ holds one float per parameter, indexed as in the controller.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/TickedSet.h"

#include "engine/anim/OperationRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(Animator);

namespace {

// After tweens (10), before timers (100).
constexpr int kAnimatorHookOrder = 20;

// Built on first use, so it does not depend on the initialisation order of globals. The clock is
// chosen on each tick, so unscaledTime can change during play.
TickedSet<Animator>& Live() {
    static TickedSet<Animator> set(kAnimatorHookOrder, [](Animator& c) {
        c.Tick(c.unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    });
    return set;
}

using Cond = AnimatorController::Condition;

} // namespace

void Animator::Reflect(Fields<Animator>& f) {
    f.Add("controller", &Animator::controller);
    f.Add("speed", &Animator::speed);
    f.Add("unscaledTime", &Animator::unscaledTime);
    f.Add("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// Null covers no controller, no state yet (-1) and an index the present controller does not have.
// The pointer leads into the controller's state list, so it is not to be kept across game code.
const AnimatorController::State* Animator::Current() const {
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size()))
        return nullptr;
    return &controller->states[state_];
}

void Animator::OnEnable() {
    if (!listed_) {
        listed_ = true;
        Live().Add(this);
    }
    paths_.clear();
    // Restart also zeroes the parameters. A state set by Play while disabled survives enabling
    // only with keepStateOnDisable.
    if (!keepStateOnDisable || state_ < 0)
        Restart();
    ApplyPose();
}

void Animator::OnDestroy() {
    listed_ = false;
}

void Animator::Restart() {
    values_.assign(controller ? controller->parameters.size() : 0, 0.0f);
    state_ = -1;
    if (controller && !controller->states.empty())
        EnterState(controller->defaultState, 0);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    paths_.clear();
    Restart();
    if (IsActiveAndEnabled())
        ApplyPose();
}

void Animator::EnterState(int index, float time) {
    state_ = index;
    loopsDone_ = 0;
    endReached_ = false;
    fresh_ = true;
    const auto* s = Current();
    float len = s && s->clip ? s->clip->length : 0;
    time_ = std::clamp(time, 0.0f, len);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!controller) {
        Log::Warning("Animator on \"", gameObject ? gameObject->name : "", "\" has no controller to play \"",
                     state, "\"");
        return;
    }
    int i = controller->FindState(state);
    if (i < 0) {
        Log::Warning("Animator on \"", gameObject ? gameObject->name : "", "\" has no state \"", state, "\"");
        return;
    }
    // The controller field can be assigned without SetController, so the values may not fit yet.
    // Refitting sets all of them to 0.
    if (values_.size() != controller->parameters.size())
        values_.assign(controller->parameters.size(), 0.0f);
    const auto* s = &controller->states[i];
    float len = s->clip ? s->clip->length : 0;
    EnterState(i, Clamp01(normalizedTime) * len);
    if (IsActiveAndEnabled())
        ApplyPose();
}

int Animator::Param(const std::string& name, AnimatorController::ParamType type) const {
    if (!controller)
        return -1;
    int i = controller->FindParameter(name);
    if (i < 0 || controller->parameters[i].type != type) {
        Log::Warning("Animator on \"", gameObject ? gameObject->name : "", "\" has no parameter \"", name,
                     "\" of that kind");
        return -1;
    }
    // The values are sized by Restart or Play; before that a set is dropped without a message.
    if (static_cast<size_t>(i) >= values_.size())
        return -1;
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    // Stays set over later updates until a transition that tests it is taken or it is reset.
    if (int i = Param(name, AnimatorController::ParamType::Trigger); i >= 0)
        values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, AnimatorController::ParamType::Trigger); i >= 0)
        values_[i] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, AnimatorController::ParamType::Bool); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, AnimatorController::ParamType::Bool);
    return i >= 0 && values_[i] != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Param(name, AnimatorController::ParamType::Int); i >= 0)
        values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, AnimatorController::ParamType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, AnimatorController::ParamType::Float); i >= 0)
        values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, AnimatorController::ParamType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}

std::string Animator::CurrentStateName() const {
    const auto* s = Current();
    return s ? s->name : std::string();
}

// The whole part counts finished loops and the fraction is the place in the clip: two loops and
// 0.25 of 0.5 seconds give 2.5. Without a length it gives 1 once the end is reached.
float Animator::NormalizedTime() const {
    const auto* s = Current();
    float len = s && s->clip ? s->clip->length : 0;
    if (len <= 0)
        return static_cast<float>(loopsDone_) + (endReached_ ? 1.0f : 0.0f);
    return static_cast<float>(loopsDone_) + time_ / len;
}

// All conditions must hold, so an empty list holds at once. A parameter without a value counts as
// 0.
bool Animator::Holds(const AnimatorController::Transition& t, bool atEnd) const {
    for (auto& c : t.conditions) {
        float v = c.param >= 0 && static_cast<size_t>(c.param) < values_.size() ? values_[c.param] : 0;
        bool ok = false;
        switch (c.op) {
        case Cond::Op::Trigger:
            ok = v != 0;
            break;
        case Cond::Op::BoolIs:
            ok = (v != 0) == (c.value != 0);
            break;
        case Cond::Op::Equals:
            ok = static_cast<int>(v) == static_cast<int>(c.value);
            break;
        case Cond::Op::Greater:
            ok = v > c.value;
            break;
        case Cond::Op::Less:
            ok = v < c.value;
            break;
        case Cond::Op::AtEnd:
            ok = atEnd;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::HasTrigger(const AnimatorController::Transition& t) {
    for (auto& c : t.conditions)
        if (c.op == Cond::Op::Trigger)
            return true;
    return false;
}

void Animator::Consume(const AnimatorController::Transition& t) {
    for (auto& c : t.conditions)
        if (c.op == Cond::Op::Trigger && c.param >= 0 && static_cast<size_t>(c.param) < values_.size())
            values_[c.param] = 0;
}

// Takes at most one transition, the first that holds, the state's own before the any-state ones.
// atEnd splits them: those that need the end are tried only in Tick's last step, the others only
// in its first.
bool Animator::TryTransitions(bool atEnd) {
    const auto* s = Current();
    if (!s)
        return false;
    auto tryList = [&](const std::vector<AnimatorController::Transition>& list, bool fromAny) {
        for (auto& t : list) {
            if (t.NeedsEnd() != atEnd || !Holds(t, atEnd))
                continue;
            // An "any" transition held by a bool or number would restart its state every update;
            // one fired by a trigger restarts it once per trigger.
            if (fromAny && t.to == state_ && !atEnd && !HasTrigger(t))
                continue;
            Consume(t);
            EnterState(t.to, 0);
            return true;
        }
        return false;
    };
    // Copies: entering a state changes `s`.
    auto own = s->transitions;
    auto any = controller->anyState;
    return tryList(own, false) || tryList(any, true);
}

// A cached Ref that tests false is looked up again, so a child created later is found without
// clearing the cache.
GameObject* Animator::Resolve(const std::string& path) {
    if (path.empty() || path == ".")
        return gameObject;
    auto it = paths_.find(path);
    if (it != paths_.end() && it->second)
        return it->second.Get();
    GameObject* o = gameObject ? gameObject->FindChild(path) : nullptr;
    paths_[path] = Ref<GameObject>(o);
    return o;
}

void Animator::ApplyPose() {
    const auto* s = Current();
    if (!s || !s->clip)
        return;
    s->clip->Sample(time_, [this](const std::string& p) { return Resolve(p); });
}

void Animator::Tick(float dt) {
    if (!controller || !Current() || !gameObject)
        return;
    // Runs even with a step of 0, so parameters can change the state while time stands still.
    if (TryTransitions(false))
        ApplyPose();

    const auto* s = Current();
    const AnimationClip* clip = s->clip.get();
    float len = clip ? clip->length : 0;
    float step = std::max(0.0f, dt) * std::max(0.0f, speed) * s->speed;

    std::vector<PendingCall> calls;
    // The range leaves out from and takes in to, so an event on a step boundary fires once: with
    // steps 0 to 0.1 to 0.2, one at 0.1 fires in the first step only. includeFrom adds the start
    // itself, for a state just entered or a new cycle.
    auto addEvents = [&](float from, float to, bool includeFrom) {
        if (!clip)
            return;
        for (auto& e : clip->events)
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to)
                calls.push_back({e.operation, e.arg, {}});
    };
    auto addEnd = [&] { calls.push_back({s->onEnd, s->onEndArg, s->name}); };

    bool ended = false;
    // Nothing moves, fires or ends while time stands still (timeScale 0 or speed 0).
    if (!endReached_ && step > 0) {
        if (len <= 0) {
            // A clip of no length (or none) ends on its first update.
            addEvents(0, 0, true);
            ended = true;
            // A looping clip of no length leaves endReached_ false and so ends again on each
            // moving update.
            endReached_ = !(clip && clip->loop);
            addEnd();
        } else {
            float t0 = time_, t1 = time_ + step;
            bool first = fresh_;
            if (t1 < len) {
                addEvents(t0, t1, first);
                time_ = t1;
            } else if (!clip->loop) {
                addEvents(t0, len, first);
                time_ = len;
                endReached_ = true;
                ended = true;
                addEnd();
            } else {
                // Looping: every cycle passed fires its events and its end.
                addEvents(t0, len, first);
                addEnd();
                ended = true;
                ++loopsDone_;
                // With length 0.5, time 0.4 and step 1.2, rest is 1.1; two more full cycles bring
                // it to 0.1 and the loops passed to three.
                float rest = t1 - len;
                int guard = 0;
                while (rest >= len && guard++ < 1000) {
                    addEvents(0, len, true);
                    addEnd();
                    ++loopsDone_;
                    rest -= len;
                }
                // An event at time 0 fires here even when rest is 0; the next step is no longer
                // fresh and does not repeat it.
                addEvents(0, rest, true);
                time_ = rest;
            }
        }
        fresh_ = false;
    }
    // Written before the calls, so game code finds the object in this tick's pose.
    ApplyPose();

    // Game code runs last, from a list made before it: it may Play, disable or destroy this animator.
    auto self = SharedSelf();
    for (auto& c : calls) {
        // A call that hid the object or disabled this animator ends the delivery, as it ends updates.
        if (IsDestroyed() || !gameObject || !IsActiveAndEnabled())
            return;
        if (!c.operation.empty())
            OperationRegistry::Invoke(gameObject, c.operation, c.arg);
        if (IsDestroyed() || !IsActiveAndEnabled())
            return;
        if (!c.endedState.empty() && stateEnded)
            stateEnded(c.endedState);
    }
    // The calls may have played another state. s is compared and not read, since its controller
    // may be gone by now. ended is true only in the update that reached the end, so a one-shot
    // gets one try, and a looping clip gets another at the end of a later cycle.
    if (ended && !IsDestroyed() && IsActiveAndEnabled() && Current() == s && TryTransitions(true))
        ApplyPose();
}

} // namespace eng
