/*
 * Hands queued buffers one at a time to a single worker thread, which holds mutex_ except while it
 * converts. Enqueue signals it through wake_; Cancel empties the queue, then waits on idle_ for
 * busy_ to drop.
 */
#include "engine/platform/audio/SoundDecoder.h"

#include "engine/platform/audio/SoundBuffer.h"

namespace eng {

SoundDecoder& SoundDecoder::Instance() {
    static SoundDecoder* decoder = new SoundDecoder();
    return *decoder;
}

void SoundDecoder::Enqueue(std::weak_ptr<const SoundBuffer> buffer) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(buffer));
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SoundDecoder::Cancel() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    idle_.wait(lock, [this] { return !busy_; });
}

void SoundDecoder::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return !queue_.empty(); });
        // The queue holds weak references, so a buffer released before its turn is skipped.
        std::shared_ptr<const SoundBuffer> next = queue_.front().lock();
        queue_.pop_front();
        if (!next)
            continue;
        // Set before unlocking, or Cancel could return while Convert still runs.
        busy_ = true;
        lock.unlock();
        next->Convert();
        next.reset(); // a buffer released meanwhile is freed here, outside the lock
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

} // namespace eng
