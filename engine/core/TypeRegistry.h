#pragma once

#include "engine/core/Reflection.h"

#include <map>

namespace eng {

/// A registered component class: its name, its registered base, how to make one and how to compile
/// its fields from a template.
class ComponentType {
public:
    std::string name;
    /// The registered base's slot: read late, so registration order across files does not matter.
    const ComponentType* const* baseSlot = nullptr;
    std::function<std::shared_ptr<Component>()> create; ///< null for abstract classes
    std::function<bool(const Json&, LoadContext&, std::vector<Applier<Component>>&)> compile;

    const ComponentType* Base() const { return baseSlot ? *baseSlot : nullptr; }
    bool IsA(const ComponentType* other) const {
        for (const ComponentType* t = this; t; t = t->Base())
            if (t == other)
                return true;
        return false;
    }
};

class TypeRegistry {
public:
    static const ComponentType* Find(const std::string& name);
    /// Stores the type; a second registration of a name is refused (logged) and the first is kept.
    static const ComponentType* Add(std::unique_ptr<ComponentType> type);
    static std::vector<const ComponentType*> All();
};

/// Registers component class T (with registered base B, or Component) under `name`. T provides
/// `static void Reflect(eng::Fields<T>&)` when it has template fields. Use ML_REGISTER_COMPONENT.
template <class T, class B = Component> struct ComponentRegistrar {
    /// `abstract`: a base that templates may name in references but never instantiate.
    explicit ComponentRegistrar(const char* name, bool abstract = false) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->baseSlot = &TypeSlot<B>::type;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            if (!abstract)
                t->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        t->compile = [](const Json& j, LoadContext& ctx, std::vector<Applier<Component>>& out) {
            static const Fields<T> fields = [] {
                Fields<T> f;
                if constexpr (Reflectable<T>)
                    T::Reflect(f);
                return f;
            }();
            std::vector<Applier<T>> typed;
            if (!CompileFields(fields, j, ctx, typed, {"type", "enabled"}))
                return false;
            for (auto& a : typed)
                out.push_back([a](Component& c, const InstantiateContext& ic) { a(static_cast<T&>(c), ic); });
            return true;
        };
        TypeSlot<T>::type = TypeRegistry::Add(std::move(t));
    }
};

} // namespace eng

#define ML_CONCAT_INNER(a, b) a##b
#define ML_CONCAT(a, b) ML_CONCAT_INNER(a, b)
/// Registers a component class in its .cpp: ML_REGISTER_COMPONENT(Level9, LevelMapBase).
#define ML_REGISTER_ABSTRACT_COMPONENT(T)                                                                    \
    static ::eng::ComponentRegistrar<T> ML_CONCAT(ml_registrar_, __LINE__)(#T, true)
#define ML_REGISTER_COMPONENT(T, ...)                                                                        \
    static ::eng::ComponentRegistrar<T __VA_OPT__(, ) __VA_ARGS__> ML_CONCAT(ml_registrar_, __LINE__)(#T)
