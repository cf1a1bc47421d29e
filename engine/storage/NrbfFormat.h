#pragma once

#include <cstdint>

namespace eng::nrbf {

// Record, binary-type and primitive-type codes of the MS-NRBF format that the player record uses.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

enum BinaryType : std::uint8_t { Primitive = 0, String = 1, Class = 4 };

enum PrimitiveType : std::uint8_t { Boolean = 1, Double = 6, Int32 = 8, Int64 = 9, Single = 11 };

} // namespace eng::nrbf
