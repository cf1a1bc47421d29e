/*
 * Checks how sprites are turned into raw RGBA pictures and how a local point is turned into a
 * pixel of such a picture. The first test reads shapes and a polygon into pixels and compares
 * their size, mean alpha and a few single pixels. The second feeds points straight to the index
 * mapping and needs no sprite. Both hold the pictures to the same row order, with row 0 at the
 * top.
 */
#include "engine/render/SpritePixels.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Alpha is the fourth byte of a pixel, so the sum starts at index 3 and steps by 4. Half-covered
// edge pixels count by their fraction, which makes the mean the covered share of the box.
double MeanAlpha(const ImagePixels& p) {
    double sum = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        sum += p.rgba[i] / 255.0;
    return sum / (double(p.width) * p.height);
}

TEST(SpritePixels, ShapesRasterizeTheirOutlineAsAlpha) {
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        int minSide;
        int side;
        double covered; ///< share of the box
        uint8_t bottomLeft, nearLeftEdge;
    };
    // The rounded corners together lose (4 - pi) * r * r: with radius 20 that is about 343 of
    // 10000, so 0.966 stays covered.
    const Case cases[] = {
        {"rect", Sprite::MakeShape(Sprite::Kind::Rect, {100, 100}), 0, 100, 1, 255, 255},
        {"circle", Sprite::MakeShape(Sprite::Kind::Circle, {100, 100}), 0, 100, kPi / 4, 0, 255},
        {"circle drawn large", Sprite::MakeShape(Sprite::Kind::Circle, {100, 100}), 300, 300, kPi / 4, 0,
         255},
        {"rounded rect", Sprite::MakeShape(Sprite::Kind::RoundedRect, {100, 100}, 20), 0, 100,
         1 - (4 - kPi) * 400 / 10000, 0, 255},
        // Points are around the pivot (the centre): the lower-left half of the box.
        {"triangle", Sprite::MakePolygon({{-50, -50}, {50, -50}, {-50, 50}}), 0, 100, 0.5, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.sprite);
        auto p = SpritePixels::Read(*c.sprite, c.minSide, c.minSide);
        ASSERT_TRUE(p && p->Valid());
        EXPECT_EQ(p->width, c.side);
        EXPECT_EQ(p->height, c.side);
        EXPECT_NEAR(MeanAlpha(*p), c.covered, 0.01);
        EXPECT_EQ(p->Alpha(0, p->height - 1), c.bottomLeft);
        // At mid height the circle touches the side of its box, so this pixel is full although the
        // corner is clear.
        EXPECT_EQ(p->Alpha(1, p->height / 2), c.nearLeftEdge);
        // White, so the renderer's colour tints it as it tints the plain shape.
        EXPECT_EQ(p->rgba[0], 255);
        EXPECT_EQ(p->rgba[2], 255);
    }
    // The triangle's upper-right corner is clear: rows really run from the top.
    auto tri = SpritePixels::Read(*Sprite::MakePolygon({{-50, -50}, {50, -50}, {-50, 50}}));
    EXPECT_EQ(tri->Alpha(99, 0), 0);
}

TEST(SpritePixels, PixelAtMapsLocalPointsOntoThePictureTopRowFirst) {
    const Rect bounds{-2, -1, 4, 2}; // a 40 × 10 picture stretched over it
    struct Case {
        Vec2 local;
        bool inside;
        int x, y;
    };
    // The point (0.05, 0) gives x = 2.05 / 4 * 40 = 20.5, so column 20, and y = 1 / 2 * 10 = 5.
    // The corner (2, -1) would come to 40 and 10, one past the end, and must still land on the
    // last pixel.
    const Case cases[] = {
        {{-2, 1}, true, 0, 0},     {{1.99f, -0.99f}, true, 39, 9}, {{2, -1}, true, 39, 9},
        {{0.05f, 0}, true, 20, 5}, {{2.01f, 0}, false, 0, 0},      {{0, -1.01f}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << "," << c.local.y);
        int x = 0, y = 0;
        ASSERT_EQ(SpritePixels::PixelAt(40, 10, bounds, c.local, x, y), c.inside);
        if (c.inside) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

} // namespace
