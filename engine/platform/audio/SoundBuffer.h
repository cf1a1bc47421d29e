#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct Mix_Chunk;

namespace eng {

/// One sound file. Its length comes from the file's header, with or without a device. With an open
/// device its samples are converted to the device's format on the sound decoder's worker, or by
/// the first ChunkFor that needs them before the worker got to them.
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
    /// Samples for the device of this generation, or null (silent buffer, older device, or a
    /// file the mixer cannot convert). Converts them first if nobody has yet; waits if the worker
    /// is converting them now.
    Mix_Chunk* ChunkFor(uint32_t generation) const;
    /// Converts the samples unless that is done or under way (the decoder's worker calls this).
    void Convert() const;
    /// Gives `self` samples for the device of `generation` and queues their conversion.
    static void Hear(const std::shared_ptr<SoundBuffer>& self, uint32_t generation);

private:
    SoundBuffer() = default;

    enum class Stage { Queued, Converting, Done };

    std::string path_;
    double length_ = 0;
    bool heard_ = false; ///< loaded with a device open: it has samples to convert
    uint32_t generation_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable converted_;
    mutable Stage stage_ = Stage::Queued;
    mutable Mix_Chunk* chunk_ = nullptr; ///< owned: freed in the destructor
};

} // namespace eng
