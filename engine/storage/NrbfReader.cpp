/*
 * Parses a byte string front to back into an object graph shaped by the caller's class
 * description, giving up at the first mismatch. The header and library record come first, then the
 * root's class record and values. A reference met among the values only registers the slot to fill
 * in pending_; Run then reads object records until no promise is left, so nesting costs loop turns
 * and not recursion. Ids move from pending_ to used_ as records arrive, and layouts_ keeps the
 * member order of full class records for later objects of the same class.
 */
#include "engine/storage/NrbfReader.h"

#include "engine/storage/NrbfFormat.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace eng {

namespace {

// Decodes each sequence to its code point, since correct lead and continuation bits alone would
// let overlong forms and surrogates through. E2 82 AC builds up as 0x2, 0x82, 0x20AC and passes;
// C0 80 gives 0, below the two-byte minimum of 0x80, and fails.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Length 0 means a stray continuation byte or a lead byte from 0xF8 up. The second test
        // keeps the loop below from reading past the end.
        if (len == 0 || i + len > s.size())
            return false;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Smallest code point that needs each length, indexed by len.
        static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += len;
    }
    return true;
}

// Where a referenced object goes once its record arrives.
struct Pending {
    const NrbfClass* cls;
    // Points into the owner's value vector, which is sized once in the NrbfObject constructor;
    // resizing that vector during a parse would leave this dangling.
    std::unique_ptr<NrbfObject>* slot;
};

// A class record already read, for later class-with-id records that reuse it.
struct Layout {
    const NrbfClass* cls;
    // With members A, B declared and B, A listed in the file, this holds 1, 0.
    std::vector<std::size_t> order; // file position -> declared member index
};

class Parser {
public:
    Parser(std::string_view bytes, std::string_view library, const NrbfLimits& limits)
        : in_(bytes), library_(library), limits_(limits) {}

    std::optional<NrbfObject> Run(const NrbfClass& rootClass) {
        std::optional<NrbfObject> root;
        std::int32_t rootId = 0;
        if (!Header(rootId) || !Library())
            return std::nullopt;
        std::uint8_t record = 0;
        if (!Byte(record))
            return std::nullopt;
        // A class-with-id record cannot come first, as there is no earlier layout for it to name.
        if (record != nrbf::ClassWithMembersAndTypes)
            return Fail("the root must be a class record with member types");
        // Built in place before its values are read, because pending slots will point into it.
        root.emplace(rootClass);
        if (!ClassRecord(rootClass, rootId, *root))
            return std::nullopt;
        // Each turn settles one promise but may add more from the new object's own members. The
        // limit on ids bounds the total, so the loop ends.
        while (!pending_.empty()) {
            if (!NestedObject())
                return std::nullopt;
        }
        if (!Byte(record))
            return std::nullopt;
        if (record != nrbf::MessageEnd)
            return Fail("expected the end record");
        if (pos_ != in_.size())
            return Fail("trailing bytes after the end record");
        return root;
    }

    const std::string& Error() const { return error_; }

private:
    // Keeps the first reason. Returning nullopt lets Run fail in one statement; FailB does the
    // same for the bool methods.
    std::nullopt_t Fail(std::string_view why) {
        if (error_.empty())
            error_ = "near byte " + std::to_string(pos_) + ": " + std::string(why);
        return std::nullopt;
    }
    bool FailB(std::string_view why) {
        Fail(why);
        return false;
    }

    bool Bytes(void* out, std::size_t n) {
        // pos_ never passes the end, so the subtraction cannot wrap.
        if (in_.size() - pos_ < n)
            return FailB("unexpected end of data");
        std::memcpy(out, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool Byte(std::uint8_t& b) { return Bytes(&b, 1); }
    bool U32(std::uint32_t& v) {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        // Assembled by shifts, so the little-endian file reads the same on any host.
        v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
            std::uint32_t(b[3]) << 24;
        return true;
    }
    bool U64(std::uint64_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi))
            return false;
        v = std::uint64_t(hi) << 32 | lo;
        return true;
    }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!U32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }

    // Reads a length in 7-bit groups, low group first, then that many bytes. AC 02 gives 0x2c + (2
    // << 7) = 300. The length is held against the limit and the remaining input before any text is
    // copied.
    bool Text(std::string& out, std::size_t limit) {
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b))
                return false;
            // The fifth group starts at bit 28 and may add three bits, so the length stays within
            // 31 bits and the shift loses nothing.
            if (shift == 28 && b > 0x07)
                return FailB("bad text length");
            len |= std::uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
            if (shift == 28)
                return FailB("bad text length");
        }
        if (len > limit)
            return FailB("text too long");
        if (in_.size() - pos_ < len)
            return FailB("text runs past the end of data");
        std::string_view s = in_.substr(pos_, len);
        if (!ValidUtf8(s))
            return FailB("text is not UTF-8");
        out.assign(s);
        pos_ += len;
        return true;
    }

    // An id of a new record: never zero, never seen, never promised to a reference.
    bool NewId(std::int32_t id) {
        if (id == 0 || used_.count(id) || pending_.count(id))
            return FailB("object id is zero or used twice");
        // Promised ids count too, so the limit bites before their records are read. A caller about
        // to fulfil a promise must erase it from pending_ first, or the test above refuses the id.
        if (used_.size() + pending_.size() >= limits_.maxObjects)
            return FailB("too many objects");
        used_.insert(id);
        return true;
    }

    bool Header(std::int32_t& rootId) {
        std::uint8_t record = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!Byte(record))
            return false;
        if (record != nrbf::SerializedStreamHeader)
            return FailB("missing the stream header");
        // headerId is read only to step over it; its value is not checked.
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor))
            return false;
        if (major != 1 || minor != 0)
            return FailB("unknown format version");
        if (rootId == 0)
            return FailB("no root object");
        return true;
    }

    bool Library() {
        std::uint8_t record = 0;
        if (!Byte(record))
            return false;
        if (record != nrbf::BinaryLibrary)
            return FailB("expected the library record");
        std::string name;
        // NewId puts the library's id in the same space as object ids, so an object that reuses it
        // is refused.
        if (!I32(libraryId_) || !NewId(libraryId_) || !Text(name, limits_.maxNameBytes))
            return false;
        // The version part is optional: other writers leave it out.
        std::string_view base = std::string_view(name).substr(0, name.find(','));
        // "Lib, Version=1" is compared as "Lib"; without a comma, find gives npos and the whole
        // name is compared.
        if (base != library_)
            return FailB("unknown library");
        return true;
    }

    // Reads one referenced object. Records are matched by id, so they may arrive in another order
    // than the references to them.
    bool NestedObject() {
        std::uint8_t record = 0;
        std::int32_t id = 0;
        if (!Byte(record))
            return false;
        if (record != nrbf::ClassWithMembersAndTypes && record != nrbf::ClassWithId)
            return FailB("expected the record of a referenced object");
        // The id is needed first to learn which class to expect. pos_ then returns here, so that
        // both branches below read their record from the id onwards.
        std::size_t at = pos_;
        if (!I32(id))
            return false;
        auto it = pending_.find(id);
        if (it == pending_.end())
            return FailB("object record that nothing refers to");
        // A copy, because the map entry is erased before the object's values are read.
        Pending target = it->second;
        *target.slot = std::make_unique<NrbfObject>(*target.cls);
        pos_ = at;
        if (record == nrbf::ClassWithMembersAndTypes)
            return ClassRecord(*target.cls, id, **target.slot);
        std::int32_t metadataId = 0;
        if (!I32(id) || !I32(metadataId))
            return false;
        // Moves the id from promised to used. With 256 ids at the default limit, erasing brings
        // the sum to 255 and NewId passes; called first, NewId would refuse the id as pending.
        pending_.erase(id);
        if (!NewId(id))
            return false;
        auto layout = layouts_.find(metadataId);
        // The class must be the same by address, since values read with another class's order
        // would land in the wrong slots.
        if (layout == layouts_.end() || layout->second.cls != target.cls)
            return FailB("class-with-id names no earlier record of this class");
        return Values(layout->second, **target.slot);
    }

    // Reads a full class record and the values after it. The record lists all member names, then
    // all binary types, then the extra type data, which is why each has its own loop.
    bool ClassRecord(const NrbfClass& cls, std::int32_t expectedId, NrbfObject& obj) {
        std::int32_t id = 0, count = 0, libraryId = 0;
        std::string name;
        if (!I32(id))
            return false;
        if (id != expectedId)
            return FailB("unexpected object id");
        // The root was never pending, so for it this does nothing.
        pending_.erase(id);
        if (!NewId(id) || !Text(name, limits_.maxNameBytes))
            return false;
        if (!cls.Accepts(name))
            return FailB("unexpected class " + name);
        if (!I32(count))
            return false;
        // An exact count together with the duplicate check below means each declared member is
        // listed once, in whatever order.
        if (count < 0 || static_cast<std::size_t>(count) != cls.members.size())
            return FailB("unexpected member count");
        Layout layout{&cls, {}};
        layout.order.reserve(cls.members.size());
        std::vector<bool> seen(cls.members.size(), false);
        for (std::size_t i = 0; i < cls.members.size(); ++i) {
            std::string member;
            if (!Text(member, limits_.maxNameBytes))
                return false;
            int index = cls.IndexOf(member);
            if (index < 0)
                return FailB("unknown member " + member);
            if (seen[static_cast<std::size_t>(index)])
                return FailB("member listed twice: " + member);
            seen[static_cast<std::size_t>(index)] = true;
            layout.order.push_back(static_cast<std::size_t>(index));
        }
        std::vector<std::uint8_t> binaryTypes(cls.members.size());
        for (std::uint8_t& b : binaryTypes) {
            if (!Byte(b))
                return false;
        }
        // binaryTypes is in file order, so entry i belongs to member order[i], not to declared
        // member i.
        for (std::size_t i = 0; i < layout.order.size(); ++i) {
            if (!MemberType(cls.members[layout.order[i]], binaryTypes[i]))
                return false;
        }
        if (!I32(libraryId))
            return false;
        if (libraryId != libraryId_)
            return FailB("class of an unknown library");
        // Keyed by this object's id, which later class-with-id records name as their metadata id.
        // Stored only after the whole description has passed its checks.
        layouts_.emplace(id, layout);
        return Values(layout, obj);
    }

    // Checks a member's type code and consumes the extra data that goes with it: nothing for text,
    // a class name and library id for an object, one code byte for a primitive. Leaving any of it
    // unread would shift everything after it.
    bool MemberType(const NrbfMember& m, std::uint8_t binaryType) {
        if (m.type == NrbfType::String) {
            if (binaryType != nrbf::String)
                return FailB("member " + m.name + " is not text");
            return true;
        }
        if (m.type == NrbfType::Object) {
            std::string typeName;
            std::int32_t libraryId = 0;
            if (binaryType != nrbf::Class)
                return FailB("member " + m.name + " is not an object");
            if (!Text(typeName, limits_.maxNameBytes) || !I32(libraryId))
                return false;
            // An object member declared without a class fails here, so ObjectValue can pass
            // m.nested on without a test.
            if (!m.nested || !m.nested->Accepts(typeName))
                return FailB("member " + m.name + " has class " + typeName);
            if (libraryId != libraryId_)
                return FailB("member " + m.name + " has a class of an unknown library");
            return true;
        }
        std::uint8_t primitive = 0;
        if (binaryType != nrbf::Primitive)
            return FailB("member " + m.name + " is not a primitive");
        if (!Byte(primitive))
            return false;
        // Text and object members have returned by now, so Double is the one kind left for the
        // last branch.
        std::uint8_t expected = m.type == NrbfType::Boolean  ? nrbf::Boolean
                                : m.type == NrbfType::Int32  ? nrbf::Int32
                                : m.type == NrbfType::Int64  ? nrbf::Int64
                                : m.type == NrbfType::Single ? nrbf::Single
                                                             : nrbf::Double;
        if (primitive != expected)
            return FailB("member " + m.name + " has another type");
        return true;
    }

    // Takes values in file order and stores each at its declared index. Primitive values carry no
    // tag in the file, so their kinds come from the class, which MemberType has matched with the
    // record.
    bool Values(const Layout& layout, NrbfObject& obj) {
        for (std::size_t index : layout.order) {
            const NrbfMember& m = layout.cls->members[index];
            NrbfValue& slot = obj.ValueAt(index);
            switch (m.type) {
            case NrbfType::Boolean: {
                std::uint8_t b = 0;
                if (!Byte(b))
                    return false;
                // Refusing other bytes leaves a single encoding for true.
                if (b > 1)
                    return FailB("member " + m.name + " is not 0 or 1");
                slot = b == 1;
                break;
            }
            case NrbfType::Int32: {
                std::int32_t v = 0;
                if (!I32(v))
                    return false;
                slot = v;
                break;
            }
            case NrbfType::Int64: {
                std::uint64_t v = 0;
                if (!U64(v))
                    return false;
                slot = static_cast<std::int64_t>(v);
                break;
            }
            case NrbfType::Single: {
                std::uint32_t bits = 0;
                if (!U32(bits))
                    return false;
                float f;
                // The bits are copied, not converted as a number would be.
                std::memcpy(&f, &bits, sizeof f);
                slot = f;
                break;
            }
            case NrbfType::Double: {
                std::uint64_t bits = 0;
                if (!U64(bits))
                    return false;
                double d;
                std::memcpy(&d, &bits, sizeof d);
                slot = d;
                break;
            }
            case NrbfType::String:
                if (!TextValue(m, slot))
                    return false;
                break;
            case NrbfType::Object:
                if (!ObjectValue(m, slot))
                    return false;
                break;
            }
        }
        return true;
    }

    // A text is either null or written out in place with an id of its own; a reference to an
    // earlier text is refused.
    bool TextValue(const NrbfMember& m, NrbfValue& slot) {
        std::uint8_t record = 0;
        if (!Byte(record))
            return false;
        if (record == nrbf::ObjectNull) {
            slot = std::optional<std::string>{};
            return true;
        }
        if (record != nrbf::BinaryObjectString)
            return FailB("member " + m.name + " holds no text record");
        std::int32_t id = 0;
        std::string text;
        if (!I32(id) || !NewId(id) || !Text(text, limits_.maxTextBytes))
            return false;
        slot = std::optional<std::string>(std::move(text));
        return true;
    }

    // For a reference, leaves the slot null and records a promise; NestedObject builds the object
    // when its record arrives.
    bool ObjectValue(const NrbfMember& m, NrbfValue& slot) {
        std::uint8_t record = 0;
        if (!Byte(record))
            return false;
        // Relies on the slot still holding the alternative that the NrbfObject constructor gave
        // it; std::get throws on another one.
        auto& target = std::get<std::unique_ptr<NrbfObject>>(slot);
        if (record == nrbf::ObjectNull) {
            target.reset();
            return true;
        }
        if (record != nrbf::MemberReference)
            return FailB("member " + m.name + " holds no reference");
        std::int32_t id = 0;
        if (!I32(id))
            return false;
        // Only forward references to objects not yet seen: no sharing, no cycles.
        if (id == 0 || used_.count(id) || pending_.count(id))
            return FailB("member " + m.name + " refers to a used id");
        // The promise is counted now, so a run of references cannot grow pending_ past the limit.
        if (used_.size() + pending_.size() >= limits_.maxObjects)
            return FailB("too many objects");
        pending_.emplace(id, Pending{m.nested, &target});
        return true;
    }

    std::string_view in_;
    std::string_view library_;
    NrbfLimits limits_;
    // Next unread byte, at most in_.size().
    std::size_t pos_ = 0;
    std::string error_;
    std::int32_t libraryId_ = 0;
    // Ids whose records have arrived, the library's included.
    std::set<std::int32_t> used_;
    // Ids referred to whose records are still to come; an id is never here and in used_ at once.
    std::map<std::int32_t, Pending> pending_;
    // Full class records, by the id of the object that carried them.
    std::map<std::int32_t, Layout> layouts_;
};

} // namespace

// Each call has its own Parser, so no ids or layouts carry over. The input is only viewed while
// parsing; the result holds copies of its texts.
std::optional<NrbfObject> NrbfReader::Read(std::string_view bytes, const NrbfClass& root,
                                           std::string_view library, std::string* error,
                                           const NrbfLimits& limits) {
    Parser parser(bytes, library, limits);
    std::optional<NrbfObject> result = parser.Run(root);
    if (!result && error)
        *error = parser.Error();
    return result;
}

} // namespace eng
