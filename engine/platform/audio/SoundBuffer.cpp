#include "engine/platform/audio/SoundBuffer.h"

#include "engine/core/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/OggHeader.h"
#include "engine/platform/audio/SoundDecoder.h"
#include "engine/platform/audio/WavHeader.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace eng {

namespace {
constexpr size_t kHeaderBytes = 64 * 1024; ///< far more than any header before the samples
} // namespace

std::shared_ptr<SoundBuffer> SoundBuffer::Load(const std::string& path) {
    std::shared_ptr<SoundBuffer> buffer(new SoundBuffer());
    buffer->path_ = path;
    // The length comes from the header, so a clip is timed the same heard or not.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("cannot load sound ", path, ": cannot open file");
        return nullptr;
    }
    // Plain WAVs are timed from their first bytes; anything else is read whole, in one go (byte by
    // byte, the game's sounds took milliseconds of start-up).
    std::streamoff size = in.tellg();
    size_t fileBytes = size > 0 ? size_t(size) : 0;
    std::vector<uint8_t> bytes(std::min(fileBytes, kHeaderBytes));
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        Log::Error("cannot load sound ", path, ": cannot read file");
        return nullptr;
    }
    std::optional<WavHeader> quick;
    if (bytes.size() < fileBytes && !(quick = WavHeader::ParseStart(bytes, fileBytes))) {
        size_t have = bytes.size();
        bytes.resize(fileBytes);
        if (!in.read(reinterpret_cast<char*>(bytes.data() + have), std::streamsize(fileBytes - have))) {
            Log::Error("cannot load sound ", path, ": cannot read file");
            return nullptr;
        }
    }
    std::string why;
    if (quick) {
        if (quick->truncated)
            Log::Warning("sound ", path, " is cut short; playing what is there");
        buffer->length_ = quick->LengthSeconds();
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        auto ogg = OggHeader::Parse(bytes, &why);
        if (!ogg) {
            Log::Error("cannot load sound ", path, ": ", why);
            return nullptr;
        }
        buffer->length_ = ogg->LengthSeconds();
    } else {
        auto header = WavHeader::Parse(bytes, &why);
        if (!header) {
            Log::Error("cannot load sound ", path, ": ", why);
            return nullptr;
        }
        if (header->truncated)
            Log::Warning("sound ", path, " is cut short; playing what is there");
        buffer->length_ = header->LengthSeconds();
    }
    AudioDevice& device = AudioDevice::Instance();
    if (device.IsOpening())
        device.ConvertWhenOpen(buffer); // start-up goes on; the device hands it over once open
    else if (device.Open())
        Hear(buffer, device.Generation());
    return buffer;
}

void SoundBuffer::Hear(const std::shared_ptr<SoundBuffer>& self, uint32_t generation) {
    // Converting to the device's rate takes far longer than reading the file: it waits for the
    // worker, or for the first play.
    self->generation_ = generation;
    self->heard_ = true;
    SoundDecoder::Instance().Enqueue(self);
}

void SoundBuffer::Convert() const {
    {
        std::lock_guard lock(mutex_);
        if (stage_ != Stage::Queued)
            return;
        stage_ = Stage::Converting;
    }
    Mix_Chunk* chunk = MixerLibrary::Opened().LoadWAV_RW(SDL_RWFromFile(path_.c_str(), "rb"), 1);
    if (!chunk)
        Log::Error("cannot load sound ", path_, ": ", SDL_GetError());
    {
        std::lock_guard lock(mutex_);
        chunk_ = chunk;
        stage_ = Stage::Done;
    }
    converted_.notify_all();
}

Mix_Chunk* SoundBuffer::ChunkFor(uint32_t generation) const {
    if (!heard_ || generation != generation_)
        return nullptr;
    Convert(); // does nothing when the worker has done it or is doing it
    std::unique_lock lock(mutex_);
    converted_.wait(lock, [this] { return stage_ == Stage::Done; });
    return chunk_;
}

SoundBuffer::~SoundBuffer() {
    if (chunk_)
        MixerLibrary::Opened().FreeChunk(chunk_);
}

} // namespace eng
