/*
 * Builds small Ogg streams in memory and checks the channels, rate and length read from them, or
 * the refusal of broken ones. Page wraps one packet in one page; VorbisId and OpusHead make the
 * first packet, which names the codec, and later packets are filler because only page positions
 * matter for length. The last test writes such a stream to disk and loads it as a clip in silent
 * mode.
 */
#include "engine/platform/audio/OggHeader.h"
#include "engine/platform/audio/SoundBuffer.h"
#include "tests/audio/AudioTestUtil.h"

#include <gtest/gtest.h>

using eng::OggHeader;

namespace {

/// Appends one Ogg page holding `packet` (CRC left zero: the length reader does not check it).
void Page(std::vector<uint8_t>& out, uint32_t serial, uint64_t granule, const std::vector<uint8_t>& packet) {
    // Version and flags are both 0: no page is marked as first or last, so the reader must manage
    // without those marks.
    const uint8_t head[] = {'O', 'g', 'g', 'S', 0, 0};
    out.insert(out.end(), head, head + 6);
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(granule >> (8 * i)));
    WavBuilder::Put32(out, serial);
    // The page sequence number, 0 on every page, followed by the CRC.
    WavBuilder::Put32(out, 0);
    WavBuilder::Put32(out, 0);
    size_t left = packet.size();
    std::vector<uint8_t> lacing;
    // A packet's size is a run of 255s closed by a smaller value: 300 gives 255, 45, and exactly
    // 255 gives 255, 0. An empty packet still writes one 0. The count must fit in a byte, so
    // packets have to stay below 65025 bytes.
    do {
        lacing.push_back(uint8_t(std::min<size_t>(left, 255)));
        left -= lacing.back();
    } while (lacing.back() == 255);
    out.push_back(uint8_t(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), packet.begin(), packet.end());
}

std::vector<uint8_t> VorbisId(int channels, uint32_t rate) {
    std::vector<uint8_t> p = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, uint8_t(channels)};
    WavBuilder::Put32(p, rate);
    p.resize(30, 0);
    return p;
}

// The 44100 is only the input rate noted in the header. Opus positions count at 48000 Hz, the rate
// the test expects back.
std::vector<uint8_t> OpusHead(int channels, uint16_t preSkip) {
    std::vector<uint8_t> p = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, uint8_t(channels)};
    WavBuilder::Put16(p, preSkip);
    WavBuilder::Put32(p, 44100);
    p.resize(19, 0);
    return p;
}

// All bits set marks a page on which no packet ends.
constexpr uint64_t kNoPosition = ~uint64_t(0);

} // namespace

TEST(OggHeader, LengthFromTheLastPageOfTheStream) {
    std::vector<uint8_t> audio(300, 7); // a packet spanning two lacing values
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int channels, rate;
        double seconds;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;
        Page(b, 5, 0, VorbisId(2, 44100));
        Page(b, 5, 44100, audio);
        // Positions are running totals, so the length is 88200 / 44100 = 2.0 s, not a sum over
        // pages.
        Page(b, 5, 88200, audio);
        cases.push_back({"vorbis", b, 2, 44100, 2.0});
    }
    {
        // A trailing page with no finished packet, then another stream's page: both ignored.
        std::vector<uint8_t> b;
        Page(b, 9, 0, VorbisId(1, 22050));
        Page(b, 9, 33075, audio);
        Page(b, 9, kNoPosition, audio);
        // Taken for stream 9, this position would give about 45 s instead of 33075 / 22050 = 1.5
        // s.
        Page(b, 4, 999999, audio);
        cases.push_back({"other stream after", b, 1, 22050, 1.5});
    }
    {
        std::vector<uint8_t> b;
        Page(b, 1, 0, OpusHead(2, 312));
        // The 312 pre-skip samples are counted in the position but not played: (48312 - 312) /
        // 48000 = 1.0 s.
        Page(b, 1, 48000 + 312, audio);
        cases.push_back({"opus", b, 2, 48000, 1.0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto h = OggHeader::Parse(c.bytes, &why);
        ASSERT_TRUE(h) << why;
        EXPECT_EQ(h->channels, c.channels);
        EXPECT_EQ(h->sampleRate, c.rate);
        EXPECT_DOUBLE_EQ(h->LengthSeconds(), c.seconds);
    }
}

TEST(OggHeader, RefusesBrokenFiles) {
    // This page is 27 header bytes, 1 lacing value and 30 packet bytes. Cutting at 20 therefore
    // lands in the header, and at 40 it leaves 12 bytes of the packet.
    std::vector<uint8_t> good;
    Page(good, 5, 0, VorbisId(2, 44100));
    std::vector<uint8_t> theora;
    Page(theora, 5, 0, std::vector<uint8_t>(42, 0x80));
    std::vector<uint8_t> zeroRate;
    Page(zeroRate, 5, 0, VorbisId(2, 0));
    std::vector<uint8_t> noPosition;
    Page(noPosition, 5, kNoPosition, VorbisId(2, 44100));
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"not ogg", std::vector<uint8_t>(64, 'x')},
        {"cut in page header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in first packet", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"unknown codec", theora},
        {"zero rate", zeroRate},
        {"no position anywhere", noPosition},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(OggHeader::Parse(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(AudioTest, SilentOggClipKnowsItsLength) {
    std::vector<uint8_t> b;
    Page(b, 5, 0, VorbisId(1, 22050));
    // 55125 / 22050 = 2.5 s. The packet is filler, not real audio, so the length must come from
    // the headers.
    Page(b, 5, 55125, std::vector<uint8_t>(100, 1));
    auto path = dir_ / "song.ogg";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    Silent();
    auto clip = eng::SoundBuffer::Load(path.string());
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->Length(), 2.5);
}
