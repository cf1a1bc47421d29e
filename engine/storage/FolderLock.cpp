/*
 * Takes the lock once, in the constructor and without waiting, then keeps the descriptor open
 * until the destructor because the lock lives with it.
 */
#include "engine/storage/FolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

FolderLock::FolderLock(const std::string& folder) {
    const std::string path = folder + "/.lock";
    // O_NOFOLLOW refuses a symbolic link at this path, and O_NONBLOCK keeps the open from waiting
    // on a special file, which the S_ISREG test then turns away.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Error("cannot lock the data folder: ", path, " is not a usable file",
                   fd_ < 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        status_ = Status::Locked;
        return;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; that case is reported as
    // Busy and not logged.
    status_ = errno == EWOULDBLOCK ? Status::Busy : Status::Failed;
    if (status_ == Status::Failed)
        Log::Error("cannot lock the data folder ", folder, ": ", std::strerror(errno));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing drops the lock
}

} // namespace eng
