#pragma once

#include "engine/storage/NrbfObject.h"

#include <string>
#include <string_view>

namespace eng {

/// Writes an object graph in MS-NRBF exactly as the .NET BinaryFormatter does: header, one
/// library, the root's class record and values, then the nested objects in the order they were
/// first referenced (a class seen before is written as a short class-with-id record), then the
/// end record. Every class of the graph belongs to the one library `libraryName` (written as given,
/// e.g. "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null").
class NrbfWriter {
public:
    static std::string Write(const NrbfObject& root, std::string_view libraryName);
};

} // namespace eng
