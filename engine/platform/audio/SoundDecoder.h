#pragma once

#include <deque>
#include <memory>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace eng {

class SoundBuffer;

/// Converts sound files to the device's format on a worker thread, so loading the game's sounds
/// never holds up a frame (in a browser, which gives us one thread, one buffer between frames). A buffer
/// asked for before its turn is converted at once by the asker (SoundBuffer::ChunkFor), so a sound always
/// plays whole at its first request.
class SoundDecoder {
public:
    /// Never destroyed, like the device: the device closes at exit and cancels through it.
    static SoundDecoder& Instance();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    /// Queues `buffer` for conversion; starts the worker on first use.
    void Enqueue(std::weak_ptr<const SoundBuffer> buffer);
    /// Forgets what is queued and waits for the conversion in progress: call before the device
    /// closes, since conversion reads the device's format.
    void Cancel();

private:
    SoundDecoder() = default;

    std::deque<std::weak_ptr<const SoundBuffer>> queue_;
#ifdef __EMSCRIPTEN__
    void ConvertNext();
    bool hooked_ = false;
#else
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;
    std::thread worker_;
#endif
};

} // namespace eng
