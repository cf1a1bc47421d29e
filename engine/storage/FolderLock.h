#pragma once

#include <string>

namespace eng {

/// An exclusive lock on a data folder, held for the life of the object through `flock` on the
/// file `.lock` inside it. Two games writing the same record would each save their own copy
/// over the other's progress; the second one is refused instead. The kernel drops the lock when
/// the process ends, however it ends, so a crash never leaves the folder locked.
class FolderLock {
public:
    enum class Status { Locked, Busy, Failed };

    explicit FolderLock(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Status status() const { return status_; }
    bool locked() const { return status_ == Status::Locked; }

private:
    int fd_ = -1;
    Status status_ = Status::Failed;
};

} // namespace eng
