#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Whole-file reads and crash-safe whole-file writes. A write never leaves a torn file behind:
/// either the old content or the new one is at the path afterwards, whatever fails.
class AtomicFile {
public:
    /// Checks bytes as read back from disk; false rejects them.
    using Validator = std::function<bool(std::string_view bytes)>;

    struct Options {
        /// Checked against the temporary file's content before it replaces the old file. When
        /// `keepBackup` is set, the old file is kept only if it passes this check too.
        Validator validate;
        /// Keep the file being replaced as `<path>.bak` (if it is good), replacing an older backup.
        bool keepBackup = false;
    };

    /// Writes `bytes` to a temporary file in the same folder (mode 0600), reads it back and
    /// validates it, syncs it, keeps the backup if asked, renames it over `path` and syncs the
    /// folder. On any failure logs an error, removes the temporary file, leaves `path` as it was
    /// and returns false.
    static bool Write(const std::string& path, std::string_view bytes, const Options& options);
    static bool Write(const std::string& path, std::string_view bytes);

    enum class ReadStatus { Ok, Missing, TooLarge, Failed };

    /// Reads the whole regular file at `path` into `out` if it holds at most `maxBytes` bytes.
    static ReadStatus Read(const std::string& path, std::size_t maxBytes, std::string& out);

    /// Removes what interrupted writes of `path` left in its folder: temporary files
    /// (`<path>.XXXXXX`) and half-made links (`<path>.bak.tmp`, `<path>.bad.tmp`). Call it only
    /// while no other write of `path` can be running (the data folder is locked). Returns how
    /// many were removed.
    static int RemoveLeftovers(const std::string& path);

    /// The steps of a write at which a test can make the system call fail.
    /// `Link` is the hard link that keeps the backup, inside `Backup`.
    enum class Step { Create, Write, ReadBack, Sync, Backup, Rename, SyncFolder, Link };
    /// Test hook: called before each step; a non-zero result is used as the errno of a failed
    /// call (e.g. ENOSPC at Step::Write). An empty hook removes it.
    static void SetFaultHook(std::function<int(Step)> hook);
};

} // namespace eng
