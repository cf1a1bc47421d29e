#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// Member kinds a stored class may declare.
enum class NrbfType : std::uint8_t { Boolean, Int32, Int64, Single, Double, String, Object };

struct NrbfClass;

/// One declared member: its name, its kind and, for `Object`, the class of the nested object.
struct NrbfMember {
    std::string name;
    NrbfType type = NrbfType::Int32;
    const NrbfClass* nested = nullptr;
};

/// A serializable class as the format sees it. `name` is written; `aliases` are further names
/// accepted when reading (other writers name nested classes without their outer class).
/// Members are in declaration order, which is the order they are written in.
struct NrbfClass {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<NrbfMember> members;

    bool Accepts(std::string_view className) const;
    /// Index of the member called `member`, or -1.
    int IndexOf(std::string_view member) const;
};

class NrbfObject;

/// A member value. A text member may be null (no value); a nested object may be null too.
using NrbfValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::optional<std::string>,
                               std::unique_ptr<NrbfObject>>;

/// One object of a stored graph: values in the declaration order of its class. Values start as
/// zero, false or null. Move-only, since it owns its nested objects.
class NrbfObject {
public:
    explicit NrbfObject(const NrbfClass& cls);
    NrbfObject(NrbfObject&&) noexcept = default;
    NrbfObject& operator=(NrbfObject&&) noexcept = default;

    const NrbfClass& Class() const { return *class_; }
    const NrbfValue& ValueAt(std::size_t index) const { return values_[index]; }
    NrbfValue& ValueAt(std::size_t index) { return values_[index]; }

    /// Typed access by member name. Get returns `fallback` when the member is missing or holds
    /// another kind; Set returns false (and changes nothing) in that case.
    template <class T> T Get(std::string_view member, T fallback) const {
        const NrbfValue* v = Find(member);
        if (!v)
            return fallback;
        const T* held = std::get_if<T>(v);
        return held ? *held : fallback;
    }
    template <class T> bool Set(std::string_view member, T value) {
        NrbfValue* v = Find(member);
        if (!v || !std::holds_alternative<T>(*v))
            return false;
        *v = std::move(value);
        return true;
    }
    std::optional<std::string> GetString(std::string_view member) const;
    bool SetString(std::string_view member, std::optional<std::string> value);

    /// The nested object of an `Object` member, or null when it is null or no such member.
    const NrbfObject* Nested(std::string_view member) const;
    NrbfObject* Nested(std::string_view member);
    /// Gives an `Object` member a fresh nested object of its declared class and returns it;
    /// null when the member is not an `Object` member.
    NrbfObject* MakeNested(std::string_view member);
    /// Makes an `Object` member null.
    bool ClearNested(std::string_view member);

    /// Deep equality of class and values; floats compare by bit pattern.
    bool operator==(const NrbfObject& other) const;

private:
    const NrbfValue* Find(std::string_view member) const;
    NrbfValue* Find(std::string_view member);

    const NrbfClass* class_;
    std::vector<NrbfValue> values_;
};

} // namespace eng
