#pragma once

#include "engine/storage/NrbfObject.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Bounds the reader holds a file to. The file's size itself is bounded by whoever read it.
struct NrbfLimits {
    std::size_t maxNameBytes = 1024;      ///< library, class and member names
    std::size_t maxTextBytes = 64 * 1024; ///< one text value
    std::size_t maxObjects = 256;         ///< objects and texts in one graph
};

/// Strict reader for graphs written by NrbfWriter or the .NET BinaryFormatter: the header, one
/// library, the root's class record and values, the records of the nested objects it refers to
/// (or nulls in their place), the end record, and nothing else. Members are matched by name with
/// their declared kinds; lengths, counts and ids are checked; every id is used once and only
/// forward references to nested objects are allowed, so there are no cycles. Nothing is created
/// from a name in the file and nothing is sized by a number in it.
class NrbfReader {
public:
    /// `library` is the library's base name ("Assembly-CSharp"); the version part after a comma
    /// may be present or not. On failure returns nothing and, if `error` is given, says why and
    /// where.
    static std::optional<NrbfObject> Read(std::string_view bytes, const NrbfClass& root,
                                          std::string_view library, std::string* error = nullptr,
                                          const NrbfLimits& limits = {});
};

} // namespace eng
