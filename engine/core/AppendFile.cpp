/*
 * Opens, measures and rotates append-only files with POSIX calls, reporting failure through return
 * values.
 */
#include "engine/core/AppendFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

int AppendFile::Open(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Checking the open descriptor instead of the path leaves no gap in which the file could be
    // swapped.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::int64_t AppendFile::Size(int fd) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

bool AppendFile::RotateIfOver(const std::string& path, std::int64_t maxBytes) {
    struct stat st {};
    // A file of exactly maxBytes stays in place.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= maxBytes)
        return false;
    return std::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

} // namespace eng
