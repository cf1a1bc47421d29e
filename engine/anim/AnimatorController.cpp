/*
 * Builds an AnimatorController from JSON and connects that parser to resource loading and template
 * fields. FromJson reads parameters first, then states, then the default and the "any"
 * transitions, because conditions turn parameter names into indices and the default is looked up
 * among finished states. The first helper to find a fault writes its path and message through
 * Fail, and its callers just pass the failure up, so that message survives.
 * AnimatorController::Load and the field codec both go through Resources, which runs the loader
 * installed here during static initialisation.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/OperationRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>

namespace eng {

namespace {

using Controller = AnimatorController;
using Cond = AnimatorController::Condition;

// Returns false in every case, so a reader can report and leave in one statement. With a null
// `error` the message is dropped, but the failure still reaches the caller.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
    if (error)
        *error = where + ": " + what;
    return false;
}

// Appends one entry to `out` for each kind of condition present, so {"trigger": "Hit", "bool":
// "Open"} yields two that must both hold. On failure `out` may already contain some entries; the
// callers then abandon the whole controller.
bool ReadCondition(const Json& j, const Controller& c, std::vector<Cond>& out, std::string* error,
                   const std::string& where) {
    // Resolves a parameter name to its index and checks the declared type. `key` doubles as the
    // type name in the message because the condition keys are spelled like the types. `index` may
    // have been changed even when this fails.
    auto param = [&](const char* key, Controller::ParamType type, int& index) {
        if (!j[key].is_string())
            return Fail(error, where + "/" + key, "expected a parameter name");
        index = c.FindParameter(j[key].get<std::string>());
        if (index < 0)
            return Fail(error, where + "/" + key, "no parameter \"" + j[key].get<std::string>() + "\"");
        if (c.parameters[index].type != type)
            return Fail(error, where + "/" + key,
                        "parameter \"" + j[key].get<std::string>() + "\" is not a " + key);
        return true;
    };
    // The finite check follows the conversion to float, so it also covers a number such as 1e39
    // that a float cannot hold.
    auto number = [&](const char* key, float& v) {
        if (!j[key].is_number() || !std::isfinite(j[key].get<float>()))
            return Fail(error, where + "/" + key, "expected a number");
        v = j[key].get<float>();
        return true;
    };
    // "to" and "conditions" count as known because ReadTransition passes the whole transition
    // object here, not only its condition fields.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"to",     "trigger", "bool", "value", "int",       "float",
                                      "equals", "greater", "less", "atEnd", "conditions"};
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok)
            return Fail(error, where + "/" + it.key(), "unknown field");
    }
    if (j.contains("trigger")) {
        Cond k{Cond::Op::Trigger, -1, 0};
        if (!param("trigger", Controller::ParamType::Trigger, k.param))
            return false;
        out.push_back(k);
    }
    if (j.contains("bool")) {
        // The value starts at 1, so "bool" without "value" means the parameter must be true.
        // Booleans are held as 1 or 0 in the same float field that numeric comparisons use.
        Cond k{Cond::Op::BoolIs, -1, 1};
        if (!param("bool", Controller::ParamType::Bool, k.param))
            return false;
        if (j.contains("value")) {
            if (!j["value"].is_boolean())
                return Fail(error, where + "/value", "expected true or false");
            k.value = j["value"].get<bool>() ? 1.0f : 0.0f;
        }
        out.push_back(k);
    }
    for (const char* kind : {"int", "float"}) {
        if (!j.contains(kind))
            continue;
        Cond k;
        bool isInt = std::string(kind) == "int";
        if (!param(kind, isInt ? Controller::ParamType::Int : Controller::ParamType::Float, k.param))
            return false;
        // Each good comparison adds 1 and each bad one 100, so one counter tells three cases
        // apart: 1 is valid, 0 or 2 is the wrong number of comparisons, and 100 or more means a
        // value was not a number. "greater": 3 with "less": 5 gives 2 and is refused; a range like
        // that takes two entries in "conditions".
        int ops = 0;
        if (!isInt && j.contains("equals"))
            return Fail(error, where + "/equals", "a float condition compares with \"greater\" or \"less\"");
        if (isInt && j.contains("equals")) {
            k.op = Cond::Op::Equals;
            ops += number("equals", k.value) ? 1 : 100;
        }
        if (j.contains("greater")) {
            k.op = Cond::Op::Greater;
            ops += number("greater", k.value) ? 1 : 100;
        }
        if (j.contains("less")) {
            k.op = Cond::Op::Less;
            ops += number("less", k.value) ? 1 : 100;
        }
        // `number` has already written the exact field and message, so this returns without
        // calling Fail again, which would overwrite them.
        if (ops >= 100)
            return false;
        if (ops != 1)
            return Fail(error, where, std::string("an ") + kind + " condition needs exactly one comparison");
        out.push_back(k);
    }
    if (j.contains("atEnd")) {
        if (!j["atEnd"].is_boolean())
            return Fail(error, where + "/atEnd", "expected true or false");
        // "atEnd": false adds nothing, so a transition with no other condition is then refused by
        // ReadTransition as having none.
        if (j["atEnd"].get<bool>())
            out.push_back({Cond::Op::AtEnd, -1, 0});
    }
    return true;
}

// Reads one transition for a state or for "any". `stateNames` is the whole JSON object of states,
// which lets a transition point at a state that has not been read yet.
bool ReadTransition(const Json& j, const Controller& c, const Json& stateNames, Controller::Transition& t,
                    std::string* error, const std::string& where) {
    if (!j.is_object())
        return Fail(error, where, "expected a transition object");
    if (!j.contains("to") || !j["to"].is_string())
        return Fail(error, where + "/to", "expected a state name");
    std::string to = j["to"].get<std::string>();
    if (!stateNames.contains(to))
        return Fail(error, where + "/to", "no state \"" + to + "\"");
    // The target index is the name's position in the JSON object. FromJson appends states while
    // walking the same object, so the two orders must stay equal: with Close, Idle and Show in
    // that order, "Idle" gives 1 and states[1] is Idle.
    t.to = std::distance(stateNames.begin(), stateNames.find(to));
    // Conditions written directly in the transition and those in the "conditions" list end up in
    // the same vector, so using both forms combines them.
    if (!ReadCondition(j, c, t.conditions, error, where))
        return false;
    if (j.contains("conditions")) {
        if (!j["conditions"].is_array())
            return Fail(error, where + "/conditions", "expected an array");
        for (size_t i = 0; i < j["conditions"].size(); ++i) {
            const Json& cj = j["conditions"][i];
            std::string cw = where + "/conditions/" + std::to_string(i);
            // Nested "to" and "conditions" have to be refused here, since ReadCondition accepts
            // those keys. Lists therefore go one level deep.
            if (!cj.is_object() || cj.contains("to") || cj.contains("conditions"))
                return Fail(error, cw, "expected a condition object");
            if (!ReadCondition(cj, c, t.conditions, error, cw))
                return false;
        }
    }
    // An empty list would satisfy "all conditions hold" at once, so the transition is rejected
    // instead.
    if (t.conditions.empty())
        return Fail(error, where, "a transition needs a condition");
    return true;
}

// Fills `s` from one entry of "states". The parameters in `c` must be complete before this is
// called, because the transitions look them up by name.
bool ReadState(const std::string& stateName, const Json& j, Controller& c, const Json& names,
               Controller::State& s, std::string* error) {
    std::string where = "states/" + stateName;
    s.name = stateName;
    if (!j.is_object())
        return Fail(error, where, "expected a state object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        std::string kw = where + "/" + key;
        // A string loads a clip resource, an object is parsed in place and named after the state,
        // and null leaves the state without a clip, the same as omitting the field.
        if (key == "clip") {
            if (v.is_string()) {
                s.clip = AnimationClip::Load(v.get<std::string>());
                if (!s.clip)
                    return Fail(error, kw, "cannot load clip \"" + v.get<std::string>() + "\"");
            } else if (v.is_object()) {
                std::string inner;
                // `inner` receives the clip parser's own error text, which is joined to the path
                // of this field so the report leads to the spot inside the inline clip.
                s.clip = AnimationClip::FromJson(v, &inner);
                if (!s.clip)
                    return Fail(error, kw + "/" + inner, "bad clip");
                s.clip->name = stateName;
            } else if (!v.is_null()) {
                return Fail(error, kw, "expected a clip resource path or object");
            }
        } else if (key == "speed") {
            if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0)
                return Fail(error, kw, "expected a speed, at least 0");
            s.speed = v.get<float>();
        } else if (key == "onEnd") {
            // The name is checked while loading, so the operation must already be registered when
            // a controller that uses it is read.
            if (!v.is_string() || !OperationRegistry::Exists(v.get<std::string>()))
                return Fail(error, kw, "expected the name of a registered operation");
            s.onEnd = v.get<std::string>();
        } else if (key == "onEndArg") {
            if (!v.is_string())
                return Fail(error, kw, "expected a text");
            s.onEndArg = v.get<std::string>();
        } else if (key == "transitions") {
            if (!v.is_array())
                return Fail(error, kw, "expected an array");
            for (size_t i = 0; i < v.size(); ++i) {
                Controller::Transition t;
                if (!ReadTransition(v[i], c, names, t, error, kw + "/" + std::to_string(i)))
                    return false;
                s.transitions.push_back(std::move(t));
            }
        } else if (key != "comment") {
            // "comment" is accepted with a value of any type and ignored; other unlisted keys
            // fail, so a misspelled field is reported rather than silently skipped.
            return Fail(error, kw, "unknown field");
        }
    }
    return true;
}

// The constructor of the global instance below installs the loader. The loader maps "anim/Popup"
// to "anim/Popup.json" and returns null when the file cannot be read, parsed or accepted by
// FromJson.
struct RegisterLoader {
    RegisterLoader() {
        Resources::SetLoader<AnimatorController>(
            [](const std::string& path) -> std::shared_ptr<AnimatorController> {
                std::string text, file = path + ".json";
                if (!Resources::ReadText(file, text)) {
                    Log::Error("no animator controller at \"", path, "\"");
                    return nullptr;
                }
                Json j;
                if (!ParseJson(text, file, j))
                    return nullptr;
                std::string error;
                auto c = AnimatorController::FromJson(j, &error);
                if (!c) {
                    Log::Error(file, ": ", error);
                    return nullptr;
                }
                // The name is the resource path without ".json", unlike the `file` used in the
                // error messages.
                c->name = path;
                return c;
            });
    }
} gRegisterLoader;

} // namespace

// A single AtEnd among several conditions is enough to make the whole transition wait for the
// clip's end.
bool AnimatorController::Transition::NeedsEnd() const {
    for (auto& c : conditions)
        if (c.op == Condition::Op::AtEnd)
            return true;
    return false;
}

// Returns -1 when nothing matches, which FromJson uses to check the default state.
int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

// The index found here is what a Condition stores in `param`, so reordering `parameters` after
// loading would make existing conditions refer to the wrong entries.
int AnimatorController::FindParameter(const std::string& paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName)
            return static_cast<int>(i);
    return -1;
}

// Returns a controller only when everything was accepted; on a fault the partly filled one is
// dropped. `error` may be null, as it is only written through Fail.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "", "expected a controller object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "parameters" && it.key() != "default" && it.key() != "states" && it.key() != "any" &&
            it.key() != "comment") {
            Fail(error, it.key(), "unknown field");
            return nullptr;
        }
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("parameters")) {
        const Json& p = j["parameters"];
        if (!p.is_object()) {
            Fail(error, "parameters", "expected an object of name: type");
            return nullptr;
        }
        for (auto it = p.begin(); it != p.end(); ++it) {
            static const std::pair<const char*, ParamType> types[] = {{"trigger", ParamType::Trigger},
                                                                      {"bool", ParamType::Bool},
                                                                      {"int", ParamType::Int},
                                                                      {"float", ParamType::Float}};
            Parameter param{it.key(), ParamType::Trigger};
            bool found = false;
            // A value that is not a string matches no row, so it falls into the same error as an
            // unknown type name.
            for (auto& [n, t] : types)
                if (it.value().is_string() && it.value() == n) {
                    param.type = t;
                    found = true;
                }
            if (!found) {
                Fail(error, "parameters/" + it.key(), "expected \"trigger\", \"bool\", \"int\" or \"float\"");
                return nullptr;
            }
            c->parameters.push_back(param);
        }
    }
    // Requiring at least one state keeps the initial `defaultState` of 0 a valid index.
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
        Fail(error, "states", "expected an object of states");
        return nullptr;
    }
    const Json& names = j["states"];
    // States keep the order of their names, so transition targets are indices into the same order.
    for (auto it = names.begin(); it != names.end(); ++it) {
        State s;
        if (!ReadState(it.key(), it.value(), *c, names, s, error))
            return nullptr;
        c->states.push_back(std::move(s));
    }
    // Looked up after the states are read, since FindState searches the finished list. A lone
    // state may omit "default", as index 0 is then that state.
    if (j.contains("default")) {
        if (!j["default"].is_string() || c->FindState(j["default"].get<std::string>()) < 0) {
            Fail(error, "default", "expected the name of a state");
            return nullptr;
        }
        c->defaultState = c->FindState(j["default"].get<std::string>());
    } else if (c->states.size() > 1) {
        Fail(error, "default", "a controller with several states needs a default state");
        return nullptr;
    }
    if (j.contains("any")) {
        if (!j["any"].is_array()) {
            Fail(error, "any", "expected an array");
            return nullptr;
        }
        for (size_t i = 0; i < j["any"].size(); ++i) {
            Transition t;
            if (!ReadTransition(j["any"][i], *c, names, t, error, "any/" + std::to_string(i)))
                return nullptr;
            c->anyState.push_back(std::move(t));
        }
    }
    return c;
}

// The loader exists only once gRegisterLoader has been constructed, so a call from another file's
// static initialiser may come too early.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    (void)gRegisterLoader;
    return Resources::Load<AnimatorController>(path);
}

// Loads the controller once, while the template is compiled, and captures it in the setter.
// Objects made from the template share that controller, so nothing belonging to a single Animator
// may be stored in it.
bool FieldCodec<std::shared_ptr<AnimatorController>>::Compile(
    const Json& j, LoadContext& ctx, Setter<std::shared_ptr<AnimatorController>>& out) {
    if (j.is_null()) {
        // An explicit null produces a setter that clears the field, replacing whatever it held
        // before.
        out = [](std::shared_ptr<AnimatorController>& d, const InstantiateContext&) { d.reset(); };
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected an animator controller resource path or null");
        return false;
    }
    auto c = AnimatorController::Load(j.get<std::string>());
    if (!c) {
        ctx.Error("cannot load animator controller \"" + j.get<std::string>() + "\"");
        return false;
    }
    out = [c](std::shared_ptr<AnimatorController>& d, const InstantiateContext&) { d = c; };
    return true;
}

} // namespace eng
