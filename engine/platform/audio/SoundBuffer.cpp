#include "engine/platform/audio/SoundBuffer.h"

#include "engine/core/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/OggHeader.h"
#include "engine/platform/audio/WavHeader.h"

#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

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
    // No device: read the length from the file's own header.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot load sound ", path, ": cannot open file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        auto ogg = OggHeader::Parse(bytes, &why);
        if (!ogg) {
            Log::Error("cannot load sound ", path, ": ", why);
            return nullptr;
        }
        buffer->length_ = ogg->LengthSeconds();
        return buffer;
    }
    auto header = WavHeader::Parse(bytes, &why);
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
