/*
 * Reads channels and rate from the first packet, then searches backwards for the stream's last
 * usable position and turns it into a frame count. Bounds are checked before each stage reads.
 */
#include "engine/platform/audio/OggHeader.h"

#include <cstring>

namespace eng {

namespace {

constexpr size_t kPageHeader = 27;

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
    return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32);
}

std::optional<OggHeader> Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<OggHeader> OggHeader::Parse(std::span<const uint8_t> bytes, std::string* error) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < kPageHeader || std::memcmp(d, "OggS", 4) != 0)
        return Fail(error, "not an Ogg file");
    size_t segments = d[26];
    size_t body = kPageHeader + segments;
    if (body > n)
        return Fail(error, "first page cut short");
    // A packet's size is the sum of its segment sizes up to the first below 255: 255 then 10 gives
    // 265 bytes.
    size_t firstPacket = 0;
    for (size_t i = 0; i < segments; ++i) {
        firstPacket += d[kPageHeader + i];
        if (d[kPageHeader + i] < 255)
            break;
    }
    if (body + firstPacket > n)
        return Fail(error, "first page cut short");
    const uint8_t* p = d + body;
    uint32_t serial = U32(d + 14);
    OggHeader h;
    uint64_t preSkip = 0;
    if (firstPacket >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        h.channels = p[11];
        h.sampleRate = int(U32(p + 12));
    } else if (firstPacket >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
        h.channels = p[9];
        preSkip = uint64_t(p[10] | (p[11] << 8));
        h.sampleRate = 48000; // Opus positions always count at 48 kHz
    } else {
        return Fail(error, "neither Vorbis nor Opus");
    }
    // A rate too large for int has turned negative by now and fails the lower bound.
    if (h.channels < 1 || h.sampleRate < 1000 || h.sampleRate > 384000)
        return Fail(error, "bad stream header");
    // The last page of this stream carries the position of its last sample.
    for (size_t pos = n - kPageHeader + 1; pos-- > 0;) {
        // The scan starts at n - 27, so a whole page header fits at every pos. The serial must
        // match, which passes over pages of other streams.
        if (std::memcmp(d + pos, "OggS", 4) != 0 || U32(d + pos + 14) != serial)
            continue;
        uint64_t granule = U64(d + pos + 6);
        if (granule == ~uint64_t(0))
            continue; // no packet ends on this page
        // Opus positions include the pre-skip: 48312 with a pre-skip of 312 gives 48000 frames,
        // one second. A smaller position gives 0 instead of wrapping around.
        h.frames = granule > preSkip ? granule - preSkip : 0;
        return h;
    }
    return Fail(error, "no page with a stream position");
}

} // namespace eng
