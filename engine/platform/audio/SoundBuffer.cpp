#include "engine/platform/audio/SoundBuffer.h"

#include "engine/core/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/WavHeader.h"

#include <SDL_mixer.h>

namespace eng {

std::shared_ptr<SoundBuffer> SoundBuffer::Load(const std::string& path) {
    AudioDevice& device = AudioDevice::Instance();
    std::shared_ptr<SoundBuffer> buffer(new SoundBuffer());
    buffer->path_ = path;
    if (device.Open()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Error("cannot load sound ", path, ": ", Mix_GetError());
            return nullptr;
        }
        buffer->chunk_ = chunk;
        buffer->generation_ = device.Generation();
        int frameBytes = device.OutputChannels() * device.BytesPerSample();
        if (frameBytes > 0 && device.Frequency() > 0)
            buffer->length_ = double(chunk->alen / Uint32(frameBytes)) / device.Frequency();
        return buffer;
    }
    std::string why;
    auto header = WavHeader::ParseFile(path, &why);
    if (!header) {
        Log::Error("cannot load sound ", path, ": ", why);
        return nullptr;
    }
    if (header->truncated)
        Log::Warning("sound ", path, " is cut short; playing what is there");
    buffer->length_ = header->LengthSeconds();
    return buffer;
}

SoundBuffer::~SoundBuffer() {
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

} // namespace eng
