/*
 * Gives storage tests a temporary data folder of their own, whole-file reads and writes to set up
 * and inspect its contents, and a record of the warnings and errors logged meanwhile. The folder
 * and the log capture are tied to object lifetime: the constructor changes engine-wide state, so
 * create them before the code under test runs.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace testutil {

/// A fresh folder that is the data folder while it lives; removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        std::string base = std::filesystem::temp_directory_path().string() + "/mindloom-test-XXXXXX";
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable,
        // null-terminated buffer rather than the string itself.
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data()) ? name.data() : "";
        eng::Application::SetPersistentDataPath(path_);
    }
    ~TempDataDir() {
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    /// Names in the folder, sorted.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so sorting lets tests compare against a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline unsigned Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Drops the file type bits and keeps the permissions: 0100600 becomes 0600.
    return st.st_mode & 0777;
}

/// Collects warnings and errors written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so a capture must not be copied or moved while it
        // is listening.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning)
                warnings.push_back(line);
            if (level == eng::LogLevel::Error)
                errors.push_back(line);
        });
    }
    ~LogCapture() { eng::Log::SetSink(nullptr); }
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(MINDLOOM_FIXTURES) + "/" + name);
}

} // namespace testutil
