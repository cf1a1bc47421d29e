/*
 * Holds objects whose shape is given at run time by a class description. The constructor creates
 * one slot per declared member, and each slot's variant alternative records the member's kind from
 * then on. Access by name turns the name into an index through IndexOf and then checks the
 * alternative, so a wrong name or kind gives a null, a fallback or false instead of an exception.
 */
#include "engine/storage/NrbfObject.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool NrbfClass::Accepts(std::string_view className) const {
    return className == name || std::find(aliases.begin(), aliases.end(), className) != aliases.end();
}

// Compares names exactly, in declaration order; aliases belong to classes and play no part here.
int NrbfClass::IndexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The alternative chosen here fixes the slot's kind: Set and Nested compare against it later, so a
// null text must still be an empty optional string.
NrbfValue ZeroOf(NrbfType type) {
    switch (type) {
    case NrbfType::Boolean:
        return false;
    case NrbfType::Int32:
        return std::int32_t{0};
    case NrbfType::Int64:
        return std::int64_t{0};
    case NrbfType::Single:
        return 0.0f;
    case NrbfType::Double:
        return 0.0;
    case NrbfType::String:
        return std::optional<std::string>{};
    case NrbfType::Object:
        return std::unique_ptr<NrbfObject>{};
    }
    return false;
}

// By bits a NaN equals itself, while 0.0 and -0.0 differ.
template <class T> bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameValue(const NrbfValue& a, const NrbfValue& b) {
    // With equal indexes, the std::get calls on b below cannot throw.
    if (a.index() != b.index())
        return false;
    if (auto* f = std::get_if<float>(&a))
        return SameBits(*f, std::get<float>(b));
    if (auto* d = std::get_if<double>(&a))
        return SameBits(*d, std::get<double>(b));
    if (auto* o = std::get_if<std::unique_ptr<NrbfObject>>(&a)) {
        const auto& p = std::get<std::unique_ptr<NrbfObject>>(b);
        // Two null objects are equal; a null and a non-null one are not.
        if (!*o || !p)
            return !*o && !p;
        return **o == *p;
    }
    return a == b;
}

} // namespace

// Keeps the address of cls, so the class description must outlive the object.
NrbfObject::NrbfObject(const NrbfClass& cls) : class_(&cls) {
    values_.reserve(cls.members.size());
    for (const NrbfMember& m : cls.members)
        values_.push_back(ZeroOf(m.type));
}

const NrbfValue* NrbfObject::Find(std::string_view member) const {
    int i = class_->IndexOf(member);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

NrbfValue* NrbfObject::Find(std::string_view member) {
    int i = class_->IndexOf(member);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

std::optional<std::string> NrbfObject::GetString(std::string_view member) const {
    return Get<std::optional<std::string>>(member, std::nullopt);
}

bool NrbfObject::SetString(std::string_view member, std::optional<std::string> value) {
    return Set<std::optional<std::string>>(member, std::move(value));
}

const NrbfObject* NrbfObject::Nested(std::string_view member) const {
    const NrbfValue* v = Find(member);
    auto* p = v ? std::get_if<std::unique_ptr<NrbfObject>>(v) : nullptr;
    return p ? p->get() : nullptr;
}

NrbfObject* NrbfObject::Nested(std::string_view member) {
    NrbfValue* v = Find(member);
    auto* p = v ? std::get_if<std::unique_ptr<NrbfObject>>(v) : nullptr;
    return p ? p->get() : nullptr;
}

NrbfObject* NrbfObject::MakeNested(std::string_view member) {
    int i = class_->IndexOf(member);
    if (i < 0)
        return nullptr;
    const NrbfMember& m = class_->members[static_cast<std::size_t>(i)];
    if (m.type != NrbfType::Object || !m.nested)
        return nullptr;
    auto& slot = std::get<std::unique_ptr<NrbfObject>>(values_[static_cast<std::size_t>(i)]);
    // Destroys any nested object already there, so pointers obtained earlier from Nested become
    // invalid.
    slot = std::make_unique<NrbfObject>(*m.nested);
    return slot.get();
}

bool NrbfObject::ClearNested(std::string_view member) {
    NrbfValue* v = Find(member);
    auto* p = v ? std::get_if<std::unique_ptr<NrbfObject>>(v) : nullptr;
    if (!p)
        return false;
    p->reset();
    return true;
}

bool NrbfObject::operator==(const NrbfObject& other) const {
    // Classes are compared by address: two descriptions with the same content count as different.
    if (class_ != other.class_ || values_.size() != other.values_.size())
        return false;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (!SameValue(values_[i], other.values_[i]))
            return false;
    }
    return true;
}

} // namespace eng
