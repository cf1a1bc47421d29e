#include "engine/core/Engine.h"
#include "engine/platform/audio/SoundBuffer.h"
#include "engine/platform/audio/SoundDecoder.h"

namespace eng {

SoundDecoder& SoundDecoder::Instance() {
    static SoundDecoder* decoder = new SoundDecoder();
    return *decoder;
}

void SoundDecoder::Enqueue(std::weak_ptr<const SoundBuffer> buffer) {
    queue_.push_back(std::move(buffer));
    if (!hooked_) {
        hooked_ = true;
        // After the frame is drawn, so a level's many sounds spread over the next frames.
        Engine::Get().AddHook(
            Engine::Phase::EndOfFrame, [this] { ConvertNext(); }, 1000);
    }
}

void SoundDecoder::Cancel() {
    queue_.clear();
}

void SoundDecoder::ConvertNext() {
    while (!queue_.empty()) {
        std::shared_ptr<const SoundBuffer> next = queue_.front().lock();
        queue_.pop_front();
        if (next) {
            next->Convert(); // nothing when a first play has already converted it
            return;
        }
    }
}

} // namespace eng
