#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The state machine an Animator runs: parameters, states with clips, and transitions.
///
/// Asset format (assets/anim/<name>.json):
///   {
///     "parameters": {"Close": "trigger", "Open": "bool", "hits": "int", "speed": "float"},
///     "default": "Show",                      needed when there is more than one state
///     "states": {
///       "Show":  {"clip": "anim/clips/PopupOpen", "speed": 1,
///                 "transitions": [{"to": "Close", "trigger": "Close"}]},
///       "Close": {"clip": { ...inline clip, see AnimationClip... },
///                 "onEnd": "AnimSP.Deactive", "onEndArg": "",
///                 "transitions": [{"to": "Idle", "atEnd": true}]},
///       "Idle":  {}                           a state without a clip holds the pose
///     },
///     "any": [{"to": "Hit", "trigger": "Hit"}]   transitions from every state
///   }
/// A transition holds when all its conditions hold; a condition is one of
///   "trigger": name                               consumed when the transition is taken
///   "bool": name, "value": true|false (default true)
///   "int": name, "equals" | "greater" | "less": number
///   "float": name, "greater" | "less": number
///   "atEnd": true                                 the state's clip has reached its end (each loop)
/// given directly in the transition or as a list in "conditions". "onEnd" names an operation
/// (OperationRegistry) called on the animated object each time the state's clip ends.
class AnimatorController {
public:
    enum class ParamType { Trigger, Bool, Int, Float };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Trigger;
    };
    struct Condition {
        enum class Op { Trigger, BoolIs, Equals, Greater, Less, AtEnd };
        Op op = Op::Trigger;
        int param = -1; ///< index into parameters; -1 for AtEnd
        float value = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool NeedsEnd() const;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip; ///< may be null
        float speed = 1;
        std::string onEnd;
        std::string onEndArg;
        std::vector<Transition> transitions;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = 0;

    int FindState(const std::string& stateName) const;
    int FindParameter(const std::string& paramName) const;

    /// Reads a controller; null with `error` set ("<json path>: <message>") on a fault.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, std::string* error);
    /// By resource path ("anim/Popup" is assets/anim/Popup.json), cached; null after logging.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
};

/// Controller fields in templates: a resource path (checked when the template is compiled) or null.
template <> struct FieldCodec<std::shared_ptr<AnimatorController>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::shared_ptr<AnimatorController>>& out);
};

} // namespace eng
