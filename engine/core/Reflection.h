#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeSlot.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

using Json = nlohmann::json;
class ComponentType;
class Template;

/// State of one template compilation: the file, the JSON path being read (for error texts) and the
/// node tree, so references by path can be checked before anything is instantiated.
class LoadContext {
public:
    struct NodeInfo {
        std::string name;
        int parent = -1; ///< absolute index, -1 for the top root
        std::vector<const ComponentType*> types;
    };

    std::string file;
    std::vector<NodeInfo> nodes; ///< preorder, whole flattened tree
    int base = 0;                ///< absolute index of the current template-local root
    int current = 0;             ///< absolute index of the node being compiled
    int errors = 0;

    /// Logs "<file>: <json path>: <message>" as an engine error.
    void Error(const std::string& message);
    std::string JsonPath() const;

    /// RAII push of one JSON path segment.
    class Scope {
    public:
        Scope(LoadContext& c, std::string seg) : ctx_(c) { ctx_.path_.push_back(std::move(seg)); }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };

    /// A node by a path relative to the current template-local root ("." or "" is that root);
    /// returns its index relative to the root, or -1.
    int ResolveNode(const std::string& path) const;

    /// Loads a nested template by resource path (cycle-checked).
    std::shared_ptr<Template> LoadNested(const std::string& resourcePath);
    std::vector<std::string> loadingStack; ///< resource paths being compiled, for cycle checks

private:
    std::vector<std::string> path_;
};

/// Objects of an instance under construction, by absolute node index.
struct InstantiateContext {
    std::vector<GameObject*> objects;
    int base = 0;
    GameObject* Node(int relative) const {
        int i = base + relative;
        return i >= 0 && i < static_cast<int>(objects.size()) ? objects[i] : nullptr;
    }
};

/// Parses JSON text; on a syntax error logs "<file>: not valid JSON (...)" and returns false.
bool ParseJson(const std::string& text, const std::string& file, Json& out);

template <class V> using Setter = std::function<void(V&, const InstantiateContext&)>;

/// How a field type is read from JSON. Specialise for new field types (sprites, clips...):
///   static bool Compile(const Json&, LoadContext&, Setter<V>&)
/// Compile checks the value once at load; the setter applies it at every instantiation.
template <class V, class Enable = void> struct FieldCodec;

/// Enumerations name their values here: specialise `static constexpr std::pair<const char*, E> names[]`.
template <class E> struct EnumNames;

template <class T> class Fields;

template <class T>
concept Reflectable = requires(Fields<T>& f) {
    T::Reflect(f);
};

/// A compiled field write on an object of class T.
template <class T> using Applier = std::function<void(T&, const InstantiateContext&)>;

/// One field of a reflected class: its name and how to compile a JSON value into an applier.
template <class T> struct FieldDesc {
    std::string name;
    std::function<bool(const Json&, LoadContext&, Applier<T>&)> compile;
};

/// The field list of a class, filled by its static Reflect(Fields<T>&). The same list serves
/// loading, validation and instantiation.
template <class T> class Fields {
public:
    template <class V, class C> void Add(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        fields_.push_back({name, [member](const Json& j, LoadContext& ctx, Applier<T>& out) {
                               Setter<V> set;
                               if (!FieldCodec<V>::Compile(j, ctx, set))
                                   return false;
                               out = [member, set](T& obj, const InstantiateContext& ic) {
                                   set(obj.*member, ic);
                               };
                               return true;
                           }});
    }
    /// Takes over the fields of a reflected base class.
    template <class B> void Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        Fields<B> base;
        B::Reflect(base);
        for (auto& f : base.List())
            fields_.push_back({f.name, [c = f.compile](const Json& j, LoadContext& ctx, Applier<T>& out) {
                                   Applier<B> inner;
                                   if (!c(j, ctx, inner))
                                       return false;
                                   out = [inner](T& obj, const InstantiateContext& ic) { inner(obj, ic); };
                                   return true;
                               }});
    }
    const std::vector<FieldDesc<T>>& List() const { return fields_; }
    const FieldDesc<T>* Find(const std::string& name) const {
        for (auto& f : fields_)
            if (f.name == name)
                return &f;
        return nullptr;
    }

private:
    std::vector<FieldDesc<T>> fields_;
};

/// Compiles every key of a JSON object against the field list; unknown keys are errors.
/// `skip` names keys handled by the caller (such as "type").
template <class T>
bool CompileFields(const Fields<T>& fields, const Json& obj, LoadContext& ctx, std::vector<Applier<T>>& out,
                   std::initializer_list<const char*> skip = {}) {
    if (!obj.is_object()) {
        ctx.Error("expected an object");
        return false;
    }
    bool ok = true;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || it.key() == s;
        if (skipped)
            continue;
        LoadContext::Scope scope(ctx, it.key());
        const FieldDesc<T>* f = fields.Find(it.key());
        if (!f) {
            ctx.Error("unknown field");
            ok = false;
            continue;
        }
        Applier<T> a;
        if (f->compile(it.value(), ctx, a))
            out.push_back(std::move(a));
        else
            ok = false;
    }
    return ok;
}

// ---- codecs of the basic field types ----

template <> struct FieldCodec<bool> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<bool>& out) {
        if (!j.is_boolean()) {
            ctx.Error("expected true or false");
            return false;
        }
        bool v = j.get<bool>();
        out = [v](bool& d, const InstantiateContext&) { d = v; };
        return true;
    }
};

template <class I> struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<I>& out) {
        if (!j.is_number_integer()) {
            ctx.Error("expected an integer");
            return false;
        }
        long long raw = j.is_number_unsigned()
                            ? static_cast<long long>(std::min<unsigned long long>(
                                  j.get<unsigned long long>(), std::numeric_limits<long long>::max()))
                            : j.get<long long>();
        // Compared in the signed domain first: a negative value must not read as a huge one.
        if (raw < static_cast<long long>(std::numeric_limits<I>::min()) ||
            (raw > 0 && static_cast<unsigned long long>(raw) >
                            static_cast<unsigned long long>(std::numeric_limits<I>::max()))) {
            ctx.Error("integer out of range");
            return false;
        }
        I v = static_cast<I>(raw);
        out = [v](I& d, const InstantiateContext&) { d = v; };
        return true;
    }
};

bool ReadFloat(const Json& j, LoadContext& ctx, double& v);

template <class F> struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<F>& out) {
        double d = 0;
        if (!ReadFloat(j, ctx, d))
            return false;
        F v = static_cast<F>(d);
        out = [v](F& dst, const InstantiateContext&) { dst = v; };
        return true;
    }
};

template <> struct FieldCodec<std::string> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::string>& out) {
        if (!j.is_string()) {
            ctx.Error("expected a string");
            return false;
        }
        std::string v = j.get<std::string>();
        out = [v](std::string& d, const InstantiateContext&) { d = v; };
        return true;
    }
};

/// Reads [x, y] / [x, y, z] / [r, g, b(, a)] arrays of `min`..`max` numbers.
bool ReadNumbers(const Json& j, LoadContext& ctx, size_t min, size_t max, float* out);

template <> struct FieldCodec<Vec2> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Vec2>& out);
};
template <> struct FieldCodec<Vec3> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Vec3>& out);
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Color>& out);
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<E>& out) {
        E v{};
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<long long>());
        } else if (j.is_string()) {
            bool found = false;
            if constexpr (requires { EnumNames<E>::names; }) {
                for (auto& [n, e] : EnumNames<E>::names)
                    if (j.get<std::string>() == n) {
                        v = e;
                        found = true;
                    }
            }
            if (!found) {
                ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
                return false;
            }
        } else {
            ctx.Error("expected an enumeration name or number");
            return false;
        }
        out = [v](E& d, const InstantiateContext&) { d = v; };
        return true;
    }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::vector<V>>& out) {
        if (!j.is_array()) {
            ctx.Error("expected an array");
            return false;
        }
        std::vector<Setter<V>> items;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope scope(ctx, std::to_string(i));
            Setter<V> s;
            if (FieldCodec<V>::Compile(j[i], ctx, s))
                items.push_back(std::move(s));
            else
                ok = false;
        }
        if (!ok)
            return false;
        out = [items](std::vector<V>& d, const InstantiateContext& ic) {
            d.clear();
            d.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                items[i](d[i], ic);
        };
        return true;
    }
};

/// Plain records (HintData, entry records): a JSON object of their reflected fields.
template <Reflectable R> struct FieldCodec<R, std::enable_if_t<!std::is_base_of_v<Component, R>>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<R>& out) {
        static const Fields<R> fields = [] {
            Fields<R> f;
            R::Reflect(f);
            return f;
        }();
        std::vector<Applier<R>> appliers;
        if (!CompileFields(fields, j, ctx, appliers))
            return false;
        out = [appliers](R& d, const InstantiateContext& ic) {
            d = R{};
            for (auto& a : appliers)
                a(d, ic);
        };
        return true;
    }
};

/// Object references: a path relative to the template root ("." the root itself), or null.
template <> struct FieldCodec<Ref<GameObject>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Ref<GameObject>>& out);
};

bool NodeHasType(const LoadContext& ctx, int relative, const ComponentType* type);

/// Component references: the path of the object that carries it; the first component of that class.
template <class C> struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Ref<C>>& out) {
        if (j.is_null()) {
            out = [](Ref<C>& d, const InstantiateContext&) { d.Reset(); };
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected an object path or null");
            return false;
        }
        int node = ctx.ResolveNode(j.get<std::string>());
        if (node < 0) {
            ctx.Error("no object at path \"" + j.get<std::string>() + "\"");
            return false;
        }
        if (TypeSlot<C>::type && !NodeHasType(ctx, node, TypeSlot<C>::type)) {
            ctx.Error("object \"" + j.get<std::string>() + "\" has no component of the field's type");
            return false;
        }
        out = [node](Ref<C>& d, const InstantiateContext& ic) {
            GameObject* o = ic.Node(node);
            d.Reset(o ? o->GetComponent<C>() : nullptr);
        };
        return true;
    }
};

/// Template references (prefab fields): a resource path, loaded and checked at load time.
template <> struct FieldCodec<std::shared_ptr<Template>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::shared_ptr<Template>>& out);
};

} // namespace eng
