#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// The game's own growing files (the log, analytics events). Only a regular file is ever
/// opened, never through a symbolic link and never blocking, so a FIFO or a link put where the
/// file belongs can neither hang the game nor redirect its writes. Each file is kept to a size by
/// rotation: the full file becomes `<path>.1` (replacing the older one) and a new one begins.
class AppendFile {
public:
    /// Opens `path` for appending, creating it with mode 0600. Returns the descriptor, or -1 when
    /// it cannot be opened or is not a regular file.
    static int Open(const std::string& path);
    /// Size of the open file, 0 when it cannot be told.
    static std::int64_t Size(int fd);
    /// Renames `path` to `<path>.1` when it holds more than `maxBytes`; true if it did.
    static bool RotateIfOver(const std::string& path, std::int64_t maxBytes);
};

} // namespace eng
