/*
 * Saves files so that a reader finds either the old content or the new, not a half-written mix.
 * Write fills a temporary file beside the target, reads it back, checks and syncs it, optionally
 * keeps a backup, then renames it into place. Steps report failure as false with the reason in
 * errno, and RunStep lets a hook inject such failures. Read is bounded by size, and
 * RemoveLeftovers clears what an interrupted save left behind.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/core/StoredFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace eng {

namespace {

std::function<int(AtomicFile::Step)>& Hook() {
    static std::function<int(AtomicFile::Step)> hook;
    return hook;
}

// errno of an injected failure, or 0 to go on with the real call.
int Injected(AtomicFile::Step step) {
    auto& hook = Hook();
    return hook ? hook(step) : 0;
}

// Sole owner of a descriptor; copying is disabled so that it is not closed twice. A negative one
// is ignored.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// "save.json" gives ".", "/save.json" gives "/", and "/data/save.json" gives "/data".
std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from `done`.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads at most `maxBytes` + 1 so a file that grew past the bound is noticed.
bool ReadAll(int fd, std::size_t maxBytes, std::string& out) {
    out.clear();
    char buffer[16384];
    // The bound is tested between reads, so `out` can end up to one buffer over it; callers
    // compare the size or content afterwards.
    while (out.size() <= maxBytes) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Runs one step: an injected failure stands in for the call.
template <class F> bool RunStep(AtomicFile::Step step, F&& call) {
    if (int err = Injected(step)) {
        errno = err;
        return false;
    }
    return call();
}

// A rename changes the folder, not the file, so the folder needs its own sync to survive a power
// cut.
bool SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

// Keeps the current file as `<path>.bak` through a hard link, so `path` itself is never missing.
bool KeepBackup(const std::string& path, const AtomicFile::Validator& validate) {
    std::string old;
    // The limit is 64 MiB; a larger file is not backed up, and the save still goes ahead.
    AtomicFile::ReadStatus status = AtomicFile::Read(path, 64u << 20, old);
    if (status == AtomicFile::ReadStatus::Missing)
        return true;
    if (status != AtomicFile::ReadStatus::Ok || old.empty() || (validate && !validate(old)))
        return true; // not a good file: the older backup is worth more
    // The link is made under a temporary name because link() fails if its target exists; a stale
    // one is removed first.
    std::string link = path + ".bak.tmp";
    ::unlink(link.c_str());
    if (!RunStep(AtomicFile::Step::Link, [&] { return ::link(path.c_str(), link.c_str()) == 0; })) {
        // Some file systems have no hard links (a browser's in-memory one): a synced copy of what
        // was read keeps `path` in place just the same.
        if (errno != EMLINK && errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
            return false;
        Fd copy(::open(link.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (copy.get() < 0 || !WriteAll(copy.get(), old) || ::fsync(copy.get()) != 0) {
            // Saved because unlink may overwrite the errno that explains the failure.
            int err = errno;
            ::unlink(link.c_str());
            errno = err;
            return false;
        }
    }
    // The rename swaps the new backup in over the old one in one step, so a good backup stays
    // available throughout.
    if (::rename(link.c_str(), (path + ".bak").c_str()) != 0) {
        int err = errno;
        ::unlink(link.c_str());
        errno = err;
        return false;
    }
    return true;
}

} // namespace

void AtomicFile::SetFaultHook(std::function<int(Step)> hook) {
    Hook() = std::move(hook);
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, const Options& options) {
    const std::string folder = Folder(path);
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    // mkostemp replaces the six X's in place, hence the writable, null-terminated buffer.
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');

    int raw = -1;
    const char* failed = nullptr;
    bool ok = RunStep(Step::Create, [&] { return (raw = ::mkostemp(name.data(), O_CLOEXEC)) >= 0; });
    if (!ok) {
        Log::Error("could not save ", path, ": cannot create a temporary file: ", std::strerror(errno));
        return false;
    }
    Fd fd(raw);
    temp.assign(name.data());
    std::string back;
    // The chain stops at the first failing step, so the target is untouched unless everything
    // before the rename succeeded. The mode is set to owner-only before any bytes are written.
    if (!RunStep(Step::Write, [&] { return ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), bytes); })) {
        failed = "write";
    } else if (!RunStep(Step::ReadBack, [&] {
                   // Writing left the offset at the end, so it is moved back before reading.
                   return ::lseek(fd.get(), 0, SEEK_SET) == 0 && ReadAll(fd.get(), bytes.size(), back);
               })) {
        failed = "read back";
    } else if (back != bytes || (options.validate && !options.validate(back))) {
        // No system call failed here, so errno is set by hand for the log line below.
        errno = EIO;
        failed = "check what was written";
    } else if (!RunStep(Step::Sync, [&] { return ::fsync(fd.get()) == 0; })) {
        failed = "sync";
    } else if (options.keepBackup &&
               !RunStep(Step::Backup, [&] { return KeepBackup(path, options.validate); })) {
        failed = "keep the backup";
    } else if (!RunStep(Step::Rename, [&] { return ::rename(temp.c_str(), path.c_str()) == 0; })) {
        failed = "replace the file";
    }
    if (failed) {
        // Kept before unlink, which may change errno.
        int err = errno;
        ::unlink(temp.c_str());
        Log::Error("could not save ", path, ": ", failed, " failed: ", std::strerror(err));
        return false;
    }
    // The new file is in place; a failed folder sync only risks it on a power cut.
    if (!RunStep(Step::SyncFolder, [&] { return SyncFolder(folder); }))
        Log::Warning("saved ", path, " but could not sync its folder: ", std::strerror(errno));
    StoredFiles::Written();
    return true;
}

// Must not run during a save of the same path, since it would delete the temporary file in use.
// Returns how many files it removed, or 0 if the folder cannot be opened.
int AtomicFile::RemoveLeftovers(const std::string& path) {
    const std::string folder = Folder(path);
    const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name(e->d_name);
        if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base || name[base.size()] != '.')
            continue;
        std::string_view rest = name.substr(base.size() + 1);
        // For save.json this matches save.json.a1B2c3 but not save.json.bak. Any six letters or
        // digits match, so companion files must not use a suffix of that shape.
        bool temp = rest.size() == 6 && std::all_of(rest.begin(), rest.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c));
                    });
        if (!temp && rest != "bak.tmp" && rest != "bad.tmp")
            continue;
        std::string full = folder + "/" + std::string(name);
        if (::unlink(full.c_str()) == 0) {
            Log::Warning("removed ", full, ", left by an interrupted save");
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes) {
    return Write(path, bytes, Options{});
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps open from hanging on a named pipe; the regular-file test below then rejects
    // it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ReadStatus::Failed;
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        return ReadStatus::TooLarge;
    if (!ReadAll(fd.get(), maxBytes, out)) {
        out.clear();
        return ReadStatus::Failed;
    }
    // Checked again because the file may have grown since fstat; `out` is left empty unless the
    // result is Ok.
    if (out.size() > maxBytes) {
        out.clear();
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

} // namespace eng
