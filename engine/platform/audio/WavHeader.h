#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eng {

/// What a RIFF/WAVE file says about its sound, read without decoding it. Lets a run without an
/// audio device still know every clip's length.
struct WavHeader {
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kFloat = 3;
    static constexpr uint16_t kExtensible = 0xFFFE;

    uint16_t formatTag = 0; ///< encoding after resolving the extensible wrapper
    int channels = 0;
    int sampleRate = 0; ///< frames per second
    int bitsPerSample = 0;
    int blockAlign = 0;     ///< bytes per frame (per block for compressed encodings)
    size_t dataOffset = 0;  ///< first byte of the sample data in the file
    size_t dataBytes = 0;   ///< sample bytes actually present (whole frames only)
    uint64_t frames = 0;    ///< sample frames in the file
    bool truncated = false; ///< the data chunk claims more bytes than the file holds

    /// Seconds of sound: frames / sampleRate.
    double LengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }

    /// Parses a whole file's bytes. Accepts PCM (8/16/24/32 bit) and float (32/64 bit), plain or
    /// extensible, and compressed encodings that carry a `fact` frame count. A data chunk cut short
    /// keeps its whole frames (as the decoder does) and sets `truncated`. On failure returns nothing
    /// and, if `error` is given, says why.
    static std::optional<WavHeader> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

    /// The same from a file's first bytes and its size, without reading the samples: for plain
    /// PCM or float files whose fmt and data chunks begin within `start`. Nothing when the rest of
    /// the file is needed (a compressed encoding, chunks further on, or no valid header), and the
    /// caller parses the whole file instead.
    static std::optional<WavHeader> ParseStart(std::span<const uint8_t> start, size_t fileBytes);

    /// Reads and parses a file.
    static std::optional<WavHeader> ParseFile(const std::string& path, std::string* error = nullptr);
};

} // namespace eng
