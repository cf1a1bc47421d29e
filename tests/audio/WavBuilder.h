#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

/// Builds RIFF/WAVE bytes chunk by chunk, so tests can make good, odd and broken files.
class WavBuilder {
public:
    WavBuilder& Chunk(const char id[4], std::vector<uint8_t> body, int64_t claimedSize = -1) {
        bytes_.insert(bytes_.end(), id, id + 4);
        U32(claimedSize >= 0 ? uint32_t(claimedSize) : uint32_t(body.size()));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        if (body.size() % 2)
            bytes_.push_back(0);
        return *this;
    }
    /// A plain fmt chunk.
    WavBuilder& Format(uint16_t tag, int channels, int rate, int bits, int blockAlign = -1) {
        if (blockAlign < 0)
            blockAlign = channels * bits / 8;
        std::vector<uint8_t> b;
        Put16(b, tag);
        Put16(b, uint16_t(channels));
        Put32(b, uint32_t(rate));
        Put32(b, uint32_t(rate * blockAlign));
        Put16(b, uint16_t(blockAlign));
        Put16(b, uint16_t(bits));
        return Chunk("fmt ", b);
    }
    /// Silent sample data of `frames` frames of `frameBytes` bytes.
    WavBuilder& Data(size_t frames, int frameBytes, int64_t claimedSize = -1) {
        return Chunk("data", std::vector<uint8_t>(frames * size_t(frameBytes), 0), claimedSize);
    }
    /// The finished file; `riffSize` overrides the RIFF length field.
    std::vector<uint8_t> Bytes(const char* form = "WAVE") const {
        std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
        Put32(out, uint32_t(bytes_.size() + 4));
        out.insert(out.end(), form, form + 4);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }
    void Write(const std::filesystem::path& path, size_t cutTo = SIZE_MAX) const {
        auto b = Bytes();
        b.resize(std::min(b.size(), cutTo));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    }
    static void Put16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    }

private:
    void U32(uint32_t v) { Put32(bytes_, v); }
    std::vector<uint8_t> bytes_;
};

/// A mono 16-bit PCM file of `seconds` of a soft tone, written to `path`.
inline void WriteToneWav(const std::filesystem::path& path, double seconds, int rate = 22050) {
    size_t frames = size_t(seconds * rate + 0.5);
    std::vector<uint8_t> body;
    for (size_t i = 0; i < frames; ++i)
        WavBuilder::Put16(body, uint16_t(int16_t((i % 50) * 200 - 5000)));
    WavBuilder().Format(1, 1, rate, 16).Chunk("data", body).Write(path);
}
