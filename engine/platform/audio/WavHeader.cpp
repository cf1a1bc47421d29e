/*
 * Reads the format and length of a RIFF/WAVE file from its chunks without decoding samples. Parse
 * walks a complete file and can say why it failed. ParseStart needs just the first bytes and the
 * file's size, but answers only for PCM and float data and otherwise returns nothing, leaving the
 * caller to run Parse. Both check the fmt chunk through ReadFormat; ParseFile reads a file from
 * disk for Parse.
 */
#include "engine/platform/audio/WavHeader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng {

namespace {

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Little-endian: bytes 44 AC 00 00 give 44100. Each byte is widened before its shift so that a
// high top byte does not land in the sign bit of an int.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that a check can report and fail in one statement.
bool Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return false;
}

// Known subformat GUIDs end in this tail; the first two bytes carry the plain format tag.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The caller must have checked that `size` bytes are readable at `p`. On failure `h` may be partly
// filled, so both callers drop it.
bool ReadFormat(const uint8_t* p, size_t size, WavHeader& h, std::string* error) {
    if (size < 16)
        return Fail(error, "fmt chunk too short");
    h.formatTag = U16(p);
    h.channels = U16(p + 2);
    h.sampleRate = int(U32(p + 4));
    h.blockAlign = U16(p + 12);
    h.bitsPerSample = U16(p + 14);
    if (h.formatTag == WavHeader::kExtensible) {
        // The subformat GUID takes bytes 24 to 39: two bytes of tag, then the 14-byte tail.
        if (size < 40)
            return Fail(error, "extensible fmt chunk too short");
        if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0)
            return Fail(error, "unknown extensible subformat");
        // The real tag replaces the extensible one, so the checks below and both parsers treat the
        // file like a plain one.
        h.formatTag = U16(p + 24);
    }
    if (h.channels < 1 || h.channels > 8)
        return Fail(error, "bad channel count");
    // A rate too large for int has turned negative by now and is refused here too.
    if (h.sampleRate < 1000 || h.sampleRate > 384000)
        return Fail(error, "bad sample rate");
    // Frame counts are found by dividing by this, so zero must not pass.
    if (h.blockAlign < 1)
        return Fail(error, "bad block size");
    if (h.formatTag == WavHeader::kPcm || h.formatTag == WavHeader::kFloat) {
        bool pcmBits = h.formatTag == WavHeader::kPcm && (h.bitsPerSample == 8 || h.bitsPerSample == 16 ||
                                                          h.bitsPerSample == 24 || h.bitsPerSample == 32);
        bool floatBits = h.formatTag == WavHeader::kFloat && (h.bitsPerSample == 32 || h.bitsPerSample == 64);
        if (!pcmBits && !floatBits)
            return Fail(error, "bad sample size");
        // For 16-bit stereo: 2 * 16 / 8 = 4 bytes per frame.
        if (h.blockAlign != h.channels * h.bitsPerSample / 8)
            return Fail(error, "block size does not match the sample size");
    }
    return true;
}

} // namespace

std::optional<WavHeader> WavHeader::Parse(std::span<const uint8_t> bytes, std::string* error) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    WavHeader h;
    bool haveFormat = false, haveData = false, haveFact = false;
    uint32_t factFrames = 0;
    size_t claimedData = 0;
    size_t pos = 12;
    // Walk every chunk: some writers put LIST or fact chunks before or after the data.
    while (pos + 8 <= n) {
        const uint8_t* id = d + pos;
        size_t size = U32(d + pos + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size > avail) {
                Fail(error, "fmt chunk cut short");
                return std::nullopt;
            }
            if (!ReadFormat(d + body, size, h, error))
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(id, "fact", 4) == 0 && size >= 4 && avail >= 4) {
            factFrames = U32(d + body);
            haveFact = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !haveData) {
            haveData = true;
            h.dataOffset = body;
            claimedData = size;
            h.dataBytes = std::min(size, avail);
            h.truncated = size > avail;
        }
        if (size > avail)
            break;
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) {
        Fail(error, "no fmt chunk");
        return std::nullopt;
    }
    if (!haveData) {
        Fail(error, "no data chunk");
        return std::nullopt;
    }
    if (h.formatTag == kPcm || h.formatTag == kFloat) {
        // Counted after the walk, since fmt may follow data. A partial last frame is dropped: 1003
        // bytes in blocks of 4 give 250 frames and 1000 bytes.
        h.frames = h.dataBytes / size_t(h.blockAlign);
        h.dataBytes = size_t(h.frames) * size_t(h.blockAlign);
    } else if (haveFact) {
        // Compressed: the fact chunk counts frames; scale it down if the blocks are cut short.
        h.frames = factFrames;
        // 1000 frames claimed for 4000 bytes, with 1000 bytes present, become 250.
        if (h.truncated && claimedData > 0)
            h.frames = uint64_t(double(factFrames) * double(h.dataBytes) / double(claimedData));
    } else {
        Fail(error, "compressed encoding without a frame count");
        return std::nullopt;
    }
    return h;
}

std::optional<WavHeader> WavHeader::ParseStart(std::span<const uint8_t> start, size_t fileBytes) {
    const uint8_t* d = start.data();
    const size_t n = start.size();
    // Requiring fileBytes >= n keeps the subtraction for `avail` below from wrapping.
    if (n < 12 || fileBytes < n || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavHeader h;
    bool haveFormat = false;
    for (size_t pos = 12; pos + 8 <= n;) {
        size_t size = U32(d + pos + 4);
        size_t body = pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (body + size > n || !ReadFormat(d + body, size, h, nullptr))
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            // Plain samples: the data chunk alone says how many frames there are.
            if (!haveFormat || (h.formatTag != kPcm && h.formatTag != kFloat))
                return std::nullopt;
            // Measured against the whole file, because the samples may run on past the bytes given
            // here.
            size_t avail = fileBytes - body;
            h.dataOffset = body;
            h.truncated = size > avail;
            h.frames = std::min(size, avail) / size_t(h.blockAlign);
            h.dataBytes = size_t(h.frames) * size_t(h.blockAlign);
            return h;
        }
        pos = body + size + (size & 1);
    }
    // No data chunk header was met in these bytes, for instance because a long LIST chunk comes
    // first.
    return std::nullopt;
}

std::optional<WavHeader> WavHeader::ParseFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open file");
        return std::nullopt;
    }
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, error);
}

} // namespace eng
