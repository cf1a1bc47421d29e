#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Plays an AnimatorController on its object and the object's named children.
///
/// Template fields: "controller" (resource path of the controller asset, see AnimatorController),
/// "speed" (multiplies every state's speed), "unscaledTime" (run in real time, for UI that
/// animates while the game is paused), "keepStateOnDisable".
///
/// Each time it becomes enabled while its object is active, it starts over in the default state with
/// parameters cleared (unless keepStateOnDisable) and shows the first frame at once, so an object
/// shown by SetActive(true) plays its opening animation. While disabled it holds its pose. It runs in
/// the frame's PostUpdate phase after tweens and before timers, in scaled time by default.
///
/// Per update: transitions that need no end are tried first (the state's own, then "any"); then time
/// advances, clip events whose time is passed fire, and at the clip's end the state's "onEnd"
/// operation, `stateEnded` and end transitions follow. At most one transition is taken per update.
/// Calls stop for the update once one of them hides the object or disables the animator.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    /// Called with the state's name each time a state's clip reaches its end (every loop).
    std::function<void(const std::string& state)> stateEnded;

    /// Jumps to `state` at `normalizedTime` (0..1 of its clip). Unknown states are logged and ignored.
    void Play(const std::string& state, float normalizedTime = 0);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    /// The current state's name ("" without a controller).
    std::string CurrentStateName() const;
    bool IsInState(const std::string& state) const { return CurrentStateName() == state; }
    /// Seconds into the current state's clip (within the current loop).
    float StateTime() const { return time_; }
    /// Loops completed plus progress of the current one (Unity's normalizedTime).
    float NormalizedTime() const;

    void SetController(std::shared_ptr<AnimatorController> c);
    /// Advances by `dt` seconds (the frame loop calls this with the right clock).
    void Tick(float dt);

    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect(Fields<Animator>& f);

private:
    struct PendingCall {
        std::string operation;
        std::string arg;
        std::string endedState; ///< non-empty: call stateEnded too
    };
    void Restart();
    void EnterState(int index, float time);
    bool TryTransitions(bool atEnd);
    bool Holds(const AnimatorController::Transition& t, bool atEnd) const;
    void Consume(const AnimatorController::Transition& t);
    static bool HasTrigger(const AnimatorController::Transition& t);
    void ApplyPose();
    GameObject* Resolve(const std::string& path);
    int Param(const std::string& name, AnimatorController::ParamType type) const;
    const AnimatorController::State* Current() const;

    int state_ = -1;
    float time_ = 0;
    int loopsDone_ = 0;
    bool endReached_ = false; ///< a non-looping clip that has fired its end
    bool fresh_ = true;       ///< no time has passed in this state yet (events at 0 still due)
    std::vector<float> values_;
    std::map<std::string, Ref<GameObject>> paths_;
    bool listed_ = false;
};

} // namespace eng
