#pragma once

#include <cstddef>
#include <string>

namespace eng {

/// A whole file mapped read-only into memory; its pages are read as they are touched and shared
/// with every other process that maps it. Where mapping fails the file is read into memory
/// instead. Empty (data() null) when the file cannot be opened.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void Release();
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false; ///< else data_ came from new[]
};

} // namespace eng
