#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eng {

/// What an Ogg Vorbis or Opus file says about its length, read from its first and last pages
/// without decoding, so a run without an audio device still knows the clip's length.
struct OggHeader {
    int channels = 0;
    int sampleRate = 0;  ///< the rate the frame count is in (48000 for Opus)
    uint64_t frames = 0; ///< from the last page's granule position

    double LengthSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }

    /// Parses a whole file's bytes; on failure returns nothing and, if `error` is given, says why.
    static std::optional<OggHeader> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

} // namespace eng
