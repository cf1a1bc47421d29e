#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

/// One decoded sound file. With an open device it holds the samples converted to the device's
/// format; without one it holds only what the file header says, so its length is still known.
class SoundBuffer {
public:
    /// Loads a WAV or Ogg (Vorbis, Opus) file. Opens the device on first use. Null, with an
    /// error logged, when the file is missing or unreadable.
    static std::shared_ptr<SoundBuffer> Load(const std::string& path);

    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    /// Seconds of sound.
    double Length() const { return length_; }
    const std::string& Path() const { return path_; }
    /// Samples for the device of this generation, or null (silent buffer or older device).
    Mix_Chunk* ChunkFor(uint32_t generation) const { return generation == generation_ ? chunk_ : nullptr; }

private:
    SoundBuffer() = default;

    std::string path_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr; ///< owned: freed in the destructor
    uint32_t generation_ = 0;
};

} // namespace eng
