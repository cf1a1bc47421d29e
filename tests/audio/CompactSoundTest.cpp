#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/SoundBuffer.h"
#include "tests/audio/AudioTestUtil.h"

#include <cmath>
#include <cstdlib>

using namespace eng;

// The browser's package carries the sounds as IMA ADPCM: each must decode, and to its own length,
// not to the end of its padded last block.
TEST_F(AudioTest, AdpcmPackedSoundsPlayTheirExactLength) {
    std::filesystem::create_directories(dir_ / "assets" / "sounds");
    const double lengths[] = {0.05, 0.5, 1.2345};
    for (size_t i = 0; i < std::size(lengths); ++i)
        WriteToneWav(dir_ / "assets" / "sounds" / ("t" + std::to_string(i) + ".wav"), lengths[i]);
    std::string script = std::string(MINDLOOM_ASSETS_DIR) + "/../tools/web/sounds.py";
    std::string command = "/usr/bin/python3 '" + script + "' --assets '" + (dir_ / "assets").string() +
                          "' --out '" + (dir_ / "packed").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Device();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(MixerLibrary::Opened().QuerySpec(&rate, &format, &channels));
    for (size_t i = 0; i < std::size(lengths); ++i) {
        auto packed = dir_ / "packed" / ("t" + std::to_string(i) + ".wav");
        if (lengths[i] >= 0.5) { // a short clip is mostly its one padded block
            EXPECT_LT(std::filesystem::file_size(packed),
                      std::filesystem::file_size(dir_ / "assets" / "sounds" / packed.filename()) / 3)
                << i;
        }
        auto clip = SoundBuffer::Load(packed.string());
        ASSERT_TRUE(clip) << i;
        EXPECT_NEAR(clip->Length(), std::lround(lengths[i] * 22050) / 22050.0, 1e-9) << i;
        Mix_Chunk* chunk = clip->ChunkFor(AudioDevice::Instance().Generation());
        ASSERT_TRUE(chunk) << i;
        // A block holds 1017 frames: padding would add hundreds at the device's rate.
        double frames = double(chunk->alen) / (channels * 2);
        EXPECT_NEAR(frames, lengths[i] * rate, 8) << i;
    }
}
