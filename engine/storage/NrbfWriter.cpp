/*
 * Serializes an object graph breadth first into one byte string. WriteObject emits an object's
 * record and then its values; a nested object met there gets an id and joins a queue, which Run
 * drains afterwards. One counter numbers the root, the library, the texts and the nested objects,
 * so ids are unique across all of them. The first object of a class carries the full member
 * description, and later ones refer back to that object's id.
 */
#include "engine/storage/NrbfWriter.h"

#include "engine/storage/NrbfFormat.h"

#include <cstring>
#include <deque>
#include <map>
#include <utility>

namespace eng {

namespace {

class Out {
public:
    void Byte(std::uint8_t b) { bytes.push_back(static_cast<char>(b)); }
    // Shifting out the low byte first makes the output little-endian on any host.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Text(std::string_view s) {
        // Length as 7-bit groups, low group first.
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // For 300 the bytes are 0x2c with 0x80 set, so 0xAC, then 0x02. The test is at the end so
        // that an empty text still writes its zero length byte.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        bytes.append(s);
    }
    std::string bytes;
};

// Text and object members have no primitive code, and WriteClassRecord does not ask for one.
std::uint8_t PrimitiveCode(NrbfType type) {
    switch (type) {
    case NrbfType::Boolean:
        return nrbf::Boolean;
    case NrbfType::Int32:
        return nrbf::Int32;
    case NrbfType::Int64:
        return nrbf::Int64;
    case NrbfType::Single:
        return nrbf::Single;
    case NrbfType::Double:
        return nrbf::Double;
    case NrbfType::String:
    case NrbfType::Object:
        break;
    }
    return 0;
}

class GraphWriter {
public:
    explicit GraphWriter(std::string_view library) : library_(library) {}

    // The root gets id 1 and the library 2, so the first text or nested object gets 3. The buffer
    // is moved out at the end, so a GraphWriter serves a single call.
    std::string Run(const NrbfObject& root) {
        std::int32_t rootId = nextId_++;
        out_.Byte(nrbf::SerializedStreamHeader);
        out_.I32(rootId);
        // The header id, then the format version 1.0, major before minor; the reader refuses other
        // versions.
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        libraryId_ = nextId_++;
        out_.Byte(nrbf::BinaryLibrary);
        out_.I32(libraryId_);
        out_.Text(library_);
        WriteObject(rootId, root);
        // Writing an object may queue more, so the front entry is copied and popped first. First
        // in, first out keeps the records in the order of their references.
        while (!queue_.empty()) {
            auto [id, obj] = queue_.front();
            queue_.pop_front();
            WriteObject(id, *obj);
        }
        out_.Byte(nrbf::MessageEnd);
        return std::move(out_.bytes);
    }

private:
    void WriteObject(std::int32_t id, const NrbfObject& obj) {
        const NrbfClass& cls = obj.Class();
        // Looked up by address: two class descriptions with equal content would each get a full
        // record.
        auto seen = metadata_.find(&cls);
        if (seen != metadata_.end()) {
            out_.Byte(nrbf::ClassWithId);
            out_.I32(id);
            out_.I32(seen->second);
        } else {
            metadata_.emplace(&cls, id);
            WriteClassRecord(id, cls);
        }
        // Values go out in declaration order after either kind of record. WriteClassRecord must
        // list the names in that same order, or values would be read back under other members.
        for (std::size_t i = 0; i < cls.members.size(); ++i)
            WriteValue(obj.ValueAt(i));
    }

    void WriteClassRecord(std::int32_t id, const NrbfClass& cls) {
        out_.Byte(nrbf::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.Text(cls.name);
        out_.I32(static_cast<std::int32_t>(cls.members.size()));
        for (const NrbfMember& m : cls.members)
            out_.Text(m.name);
        // The type codes of all members come before any extra type data, so this loop cannot be
        // merged with the next.
        for (const NrbfMember& m : cls.members) {
            out_.Byte(m.type == NrbfType::String   ? nrbf::String
                      : m.type == NrbfType::Object ? nrbf::Class
                                                   : nrbf::Primitive);
        }
        for (const NrbfMember& m : cls.members) {
            if (m.type == NrbfType::Object) {
                out_.Text(m.nested ? std::string_view(m.nested->name) : std::string_view());
                out_.I32(libraryId_);
            } else if (m.type != NrbfType::String) {
                out_.Byte(PrimitiveCode(m.type));
            }
        }
        out_.I32(libraryId_);
    }

    // Picks the encoding by the alternative held. Primitives are written without a tag, so the
    // alternative must agree with the type declared in the class record.
    void WriteValue(const NrbfValue& value) {
        if (auto* b = std::get_if<bool>(&value)) {
            out_.Byte(*b ? 1 : 0);
        } else if (auto* i = std::get_if<std::int32_t>(&value)) {
            out_.I32(*i);
        } else if (auto* l = std::get_if<std::int64_t>(&value)) {
            out_.U64(static_cast<std::uint64_t>(*l));
        } else if (auto* f = std::get_if<float>(&value)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            out_.U32(bits);
        } else if (auto* d = std::get_if<double>(&value)) {
            std::uint64_t bits;
            std::memcpy(&bits, d, sizeof bits);
            out_.U64(bits);
        } else if (auto* s = std::get_if<std::optional<std::string>>(&value)) {
            // A null text is one tag byte and uses up no id, while an empty text is a full record
            // of length zero.
            if (!*s) {
                out_.Byte(nrbf::ObjectNull);
                return;
            }
            out_.Byte(nrbf::BinaryObjectString);
            // Each text gets a new id, even when the same content was written before.
            out_.I32(nextId_++);
            out_.Text(**s);
        } else if (auto* o = std::get_if<std::unique_ptr<NrbfObject>>(&value)) {
            if (!*o) {
                out_.Byte(nrbf::ObjectNull);
                return;
            }
            // The formatter numbers an object when it is first referenced and writes it later.
            std::int32_t id = nextId_++;
            // Borrows the nested object; the graph must stay unchanged until Run returns.
            queue_.emplace_back(id, o->get());
            out_.Byte(nrbf::MemberReference);
            out_.I32(id);
        }
    }

    std::string_view library_;
    Out out_;
    std::int32_t nextId_ = 1;
    std::int32_t libraryId_ = 0;
    std::deque<std::pair<std::int32_t, const NrbfObject*>> queue_;
    // Maps a class to the id of the first object written with it.
    std::map<const NrbfClass*, std::int32_t> metadata_;
};

} // namespace

// The library name is written as given, including any version part after a comma.
std::string NrbfWriter::Write(const NrbfObject& root, std::string_view libraryName) {
    return GraphWriter(libraryName).Run(root);
}

} // namespace eng
