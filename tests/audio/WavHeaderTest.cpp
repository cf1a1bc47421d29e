/*
 * Feeds WAV images built in memory to the header parser and checks the fields it reports, or that
 * it refuses them with a reason. Well-formed and odd files go through the full parse first, and
 * that result becomes the yardstick for the quick parse, which sees only the opening bytes plus
 * the total file size. Broken files go through the full parse alone. Just the missing-file test
 * names a path on disk; the rest need no files, audio device or fixture.
 */
#include "engine/platform/audio/WavHeader.h"
#include "tests/audio/WavBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using eng::WavHeader;

namespace {

// The 40-byte fmt body whose outer tag only says "extensible"; the real format is `subTag`. The 22
// counts the bytes after it: 2 + 4 + 2 + 14. `subTag` and the 14-byte tail together form one
// 16-byte format id, so they must stay adjacent.
std::vector<uint8_t> Extensible(uint16_t subTag, int channels, int rate, int bits) {
    std::vector<uint8_t> b;
    WavBuilder::Put16(b, 0xFFFE);
    WavBuilder::Put16(b, uint16_t(channels));
    WavBuilder::Put32(b, uint32_t(rate));
    WavBuilder::Put32(b, uint32_t(rate * channels * bits / 8));
    WavBuilder::Put16(b, uint16_t(channels * bits / 8));
    WavBuilder::Put16(b, uint16_t(bits));
    WavBuilder::Put16(b, 22);
    WavBuilder::Put16(b, uint16_t(bits));
    WavBuilder::Put32(b, 4);
    WavBuilder::Put16(b, subTag);
    const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

// Expected values are written by hand, not computed from `bytes`. `name` is more than a label: the
// quick-parse check picks out two cases by it, so renaming those changes what is expected of them.
struct GoodCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels, rate, bits;
    uint64_t frames;
    bool truncated;
};

} // namespace

TEST(WavHeader, ReadsGoodAndOddFiles) {
    // Frame count for the compressed case, whose 4-bit blocks have no whole number of bytes per
    // frame. 11025 frames at 22050 Hz make half a second.
    std::vector<uint8_t> fact;
    WavBuilder::Put32(fact, 11025);
    const GoodCase cases[] = {
        {"pcm16 mono", WavBuilder().Format(1, 1, 22050, 16).Data(44100, 2).Bytes(), 1, 22050, 16, 44100,
         false},
        {"pcm8 stereo", WavBuilder().Format(1, 2, 8000, 8).Data(4000, 2).Bytes(), 2, 8000, 8, 4000, false},
        {"float32", WavBuilder().Format(3, 1, 48000, 32).Data(12000, 4).Bytes(), 1, 48000, 32, 12000, false},
        {"pcm24", WavBuilder().Format(1, 2, 44100, 24).Data(441, 6).Bytes(), 2, 44100, 24, 441, false},
        {"extensible pcm", WavBuilder().Chunk("fmt ", Extensible(1, 2, 44100, 16)).Data(100, 4).Bytes(), 2,
         44100, 16, 100, false},
        // Odd-sized chunk before fmt: its pad byte must be skipped.
        {"list first", WavBuilder().Chunk("LIST", {1, 2, 3}).Format(1, 1, 22050, 16).Data(10, 2).Bytes(), 1,
         22050, 16, 10, false},
        // Data before fmt, trailing chunk after.
        {"data first", WavBuilder().Data(50, 2).Format(1, 1, 22050, 16).Chunk("junk", {0, 0}).Bytes(), 1,
         22050, 16, 50, false},
        // Data claims 1000 frames, 300 are there: keep what is there.
        {"short data", WavBuilder().Format(1, 1, 22050, 16).Data(300, 2, 2000).Bytes(), 1, 22050, 16, 300,
         true},
        // A half frame at the cut is dropped.
        {"half frame",
         WavBuilder().Format(1, 2, 22050, 16).Chunk("data", std::vector<uint8_t>(4 * 7 + 2), 4000).Bytes(), 2,
         22050, 16, 7, true},
        {"adpcm with fact",
         WavBuilder().Format(2, 1, 22050, 4, 256).Chunk("fact", fact).Data(20, 256).Bytes(), 1, 22050, 4,
         11025, false},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto h = WavHeader::Parse(c.bytes, &why);
        // An assert leaves the whole test, so one refused file also skips the cases after it.
        ASSERT_TRUE(h) << why;
        EXPECT_EQ(h->channels, c.channels);
        EXPECT_EQ(h->sampleRate, c.rate);
        EXPECT_EQ(h->bitsPerSample, c.bits);
        EXPECT_EQ(h->frames, c.frames);
        EXPECT_EQ(h->truncated, c.truncated);
        EXPECT_DOUBLE_EQ(h->LengthSeconds(), double(c.frames) / c.rate);

        // From the first bytes and the file's size: the same answer, or none where more of the file
        // counts.
        bool plain = std::string(c.name) != "adpcm with fact" && std::string(c.name) != "data first";
        // A plain header takes 44 bytes, so 60 covers it. The extensible one takes 68: 60 stops
        // just before its data chunk, 80 gets past it.
        for (size_t cut : {size_t(60), size_t(80), c.bytes.size()}) {
            SCOPED_TRACE(cut);
            // The span only views `c.bytes`. The clamp matters for small files: "list first" is 76
            // bytes, less than the 80 asked for.
            auto start = std::span<const uint8_t>(c.bytes).first(std::min(cut, c.bytes.size()));
            auto quick = WavHeader::ParseStart(start, c.bytes.size());
            // Expected even when the cut is the entire file.
            if (!plain) {
                EXPECT_FALSE(quick);
                continue;
            }
            // A cut inside the header asks for the whole file; the whole header must be enough.
            if (cut < c.bytes.size() && !quick)
                continue;
            ASSERT_TRUE(quick);
            EXPECT_EQ(quick->frames, h->frames);
            // Full and quick parse must agree on where the samples lie, not just on how many there
            // are.
            EXPECT_EQ(quick->dataOffset, h->dataOffset);
            EXPECT_EQ(quick->dataBytes, h->dataBytes);
            EXPECT_EQ(quick->truncated, h->truncated);
        }
    }
}

TEST(WavHeader, RefusesBrokenFiles) {
    auto good = WavBuilder().Format(1, 1, 22050, 16).Data(100, 2).Bytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each image has one fault. Where the block size is passed explicitly, it keeps the derived
    // one from adding a second: 12 bits mono would give 1 byte. The cut at 30 leaves 10 of the 16
    // fmt bytes, which start at 20.
    const Case cases[] = {
        {"empty", {}},
        {"not riff", std::vector<uint8_t>(64, 'x')},
        {"riff but not wave", WavBuilder().Format(1, 1, 22050, 16).Data(10, 2).Bytes("AVI ")},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"no data chunk", WavBuilder().Format(1, 1, 22050, 16).Bytes()},
        {"no fmt chunk", WavBuilder().Data(10, 2).Bytes()},
        {"zero channels", WavBuilder().Format(1, 0, 22050, 16, 2).Data(10, 2).Bytes()},
        {"zero rate", WavBuilder().Format(1, 1, 0, 16).Data(10, 2).Bytes()},
        {"odd bits", WavBuilder().Format(1, 1, 22050, 12, 2).Data(10, 2).Bytes()},
        {"block mismatch", WavBuilder().Format(1, 2, 22050, 16, 2).Data(10, 2).Bytes()},
        {"adpcm without fact", WavBuilder().Format(2, 1, 22050, 4, 256).Data(4, 256).Bytes()},
        {"short fmt", WavBuilder().Chunk("fmt ", {1, 0, 1, 0}).Data(10, 2).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a reason left by an earlier refusal can't satisfy the check
        // below.
        std::string why;
        EXPECT_FALSE(WavHeader::Parse(c.bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(WavHeader, MissingFileIsAnError) {
    std::string why;
    EXPECT_FALSE(WavHeader::ParseFile("/nonexistent/none.wav", &why));
    // The exact wording is pinned here, unlike the refusals above, which need only some text.
    EXPECT_EQ(why, "cannot open file");
}
