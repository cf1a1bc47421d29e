/*
 * Maps a file into memory, or reads it into a heap buffer when mapping fails, and records which of
 * the two happened so that Release frees it the right way. Moving hands over the memory and leaves
 * the source empty.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace eng {

MappedFile::MappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    // An empty file ends up like one that cannot be opened, since mmap refuses a length of zero.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return;
    }
    size_t size = static_cast<size_t>(st.st_size);
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
        data_ = static_cast<unsigned char*>(p);
        size_ = size;
        mapped_ = true;
    } else {
        auto* buffer = new unsigned char[size];
        size_t got = 0;
        // One read may return fewer bytes than asked for, so it continues from `got`; an early end
        // or an error discards the whole buffer.
        while (got < size) {
            ssize_t n = ::read(fd, buffer + got, size - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (got == size) {
            data_ = buffer;
            size_ = size;
        } else {
            delete[] buffer;
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // Frees the old contents before the pointer to them is overwritten.
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void MappedFile::Release() {
    if (!data_)
        return;
    if (mapped_)
        ::munmap(data_, size_);
    else
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
}

} // namespace eng
