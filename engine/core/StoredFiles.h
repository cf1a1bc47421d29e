#pragma once

namespace eng {

/// Where the data folder lives beyond the process. On the desktop it is the disk itself; in a
/// browser the folder is a copy in memory that the page writes through to the browser's storage.
class StoredFiles {
public:
    /// A whole file under the data folder has been written (a save, an appended line): the page
    /// stores the folder as it is now. Partial writes are never announced.
    static void Written();
};

} // namespace eng
