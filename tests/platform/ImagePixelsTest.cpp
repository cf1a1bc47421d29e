#include "engine/platform/ImagePixels.h"
#include "engine/core/Log.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/SpriteInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace eng {
namespace {

std::string TempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("mindloom_pixels_" + std::to_string(::getpid()) + "_" + name + ".png"))
        .string();
}

const uint8_t* Px(const ImagePixels& p, int x, int y) {
    return p.rgba.data() + (size_t(y) * size_t(p.width) + size_t(x)) * 4;
}

TEST(ImagePixels, PngPixelsAreReadTopRowFirstInRgbaOrder) {
    // 18x32 (the view's own shape, so no bars): red on the left half, blue on the right, a green
    // strip along the top.
    auto dev = RenderDevice::CreateOffscreen(18, 32, /*isScreen=*/false);
    ASSERT_TRUE(dev);
    dev->BeginFrame({0, 0, 1, 1});
    dev->FillRect({0, 0, 9, 32}, {1, 0, 0, 1});
    dev->FillRect({0, 30, 18, 2}, {0, 1, 0, 1});
    std::string path = TempPng("halves");
    ASSERT_TRUE(dev->SaveScreenshot(path));

    ImagePixels::ClearCache();
    auto p = ImagePixels::FromFile(path);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Valid());
    EXPECT_EQ(p->width, 18);
    EXPECT_EQ(p->height, 32);
    struct Case {
        int x, y;
        uint8_t r, g, b;
    };
    const Case cases[] = {{0, 0, 0, 255, 0}, {17, 1, 0, 255, 0}, {2, 31, 255, 0, 0}, {16, 31, 0, 0, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        const uint8_t* q = Px(*p, c.x, c.y);
        EXPECT_EQ(q[0], c.r);
        EXPECT_EQ(q[1], c.g);
        EXPECT_EQ(q[2], c.b);
        EXPECT_EQ(q[3], 255);
    }
    // Read once: the same pixels come back even after the file is gone.
    std::remove(path.c_str());
    EXPECT_EQ(ImagePixels::FromFile(path), p);
    ImagePixels::ClearCache();
    Log::ClearErrors();
    Log::SetEcho(false);
    // A missing file is reported once, not on every later look-up.
    EXPECT_FALSE(ImagePixels::FromFile(path));
    EXPECT_FALSE(ImagePixels::FromFile(path));
    Log::SetEcho(true);
    EXPECT_EQ(Log::Errors().size(), 1u);
    Log::ClearErrors();
}

TEST(ImagePixels, EmojiPixelsAreTheColourPictureWithItsTransparentSurround) {
    const std::string apple = "\xF0\x9F\x8D\x8E";
    auto p = ImagePixels::FromEmoji(apple);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Valid());
    auto size = SpriteInfo::EmojiSize(apple);
    ASSERT_TRUE(size);
    EXPECT_EQ(p->width, size->width);
    EXPECT_EQ(p->height, size->height);
    // The apple is round: its corners are clear, its middle is opaque and red.
    EXPECT_EQ(p->Alpha(0, 0), 0);
    EXPECT_EQ(p->Alpha(p->width - 1, p->height - 1), 0);
    EXPECT_GT(p->Alpha(p->width / 2, p->height * 3 / 5), 240);
    int reddish = 0, opaque = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const uint8_t* q = Px(*p, x, y);
            opaque += q[3] > 128;
            reddish += q[3] > 128 && q[0] > 150 && q[1] < 90 && q[2] < 90;
        }
    EXPECT_GT(reddish, opaque / 2);
    EXPECT_LT(opaque, p->width * p->height * 9 / 10);
    EXPECT_EQ(ImagePixels::FromEmoji(apple), p);
    EXPECT_FALSE(ImagePixels::FromEmoji(""));
}

} // namespace
} // namespace eng
