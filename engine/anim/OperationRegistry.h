#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// Operations that components expose by name ("AnimSP.TriggerEnd"), so animation assets can call
/// game code at their key frames without knowing its classes. A name is "<Class>.<Operation>"; an
/// operation takes an optional text argument (empty when the event gives none).
///
/// Register in the component's .cpp:  ML_REGISTER_OPERATION(AnimSP, TriggerEnd);
/// or with an argument:               OperationRegistry::Add<Q6MoveController>("Q6MoveController.Say",
///                                        [](Q6MoveController& c, const std::string& a) { c.Say(a); });
class OperationRegistry {
public:
    using Fn = std::function<void(Component&, const std::string& arg)>;
    using Match = std::function<bool(Component&)>;

    template <class T>
    static void Add(const std::string& name, std::function<void(T&, const std::string&)> fn) {
        AddRaw(
            name, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            [fn](Component& c, const std::string& arg) { fn(static_cast<T&>(c), arg); });
    }
    /// A second registration of a name replaces the first (logged).
    static void AddRaw(const std::string& name, Match match, Fn fn);
    static bool Exists(const std::string& name);

    /// Calls the operation on every component of `obj` of the operation's class (disabled ones
    /// too, as a message would reach them), in component order; inactive objects get no calls. Returns the
    /// number of receivers (0 for an unknown name, logged as an error).
    static int Invoke(GameObject* obj, const std::string& name, const std::string& arg = {});

    static std::vector<std::string> Names();
};

template <class T, void (T::*M)()> struct OperationRegistrar {
    explicit OperationRegistrar(const char* name) {
        OperationRegistry::Add<T>(name, [](T& c, const std::string&) { (c.*M)(); });
    }
};

} // namespace eng

/// Exposes the no-argument member `Op` of component class `T` as "T.Op".
#define ML_REGISTER_OPERATION(T, Op)                                                                         \
    static ::eng::OperationRegistrar<T, &T::Op> ML_CONCAT(ml_operation_, __LINE__)(#T "." #Op)
