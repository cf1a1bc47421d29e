#include "engine/platform/RenderDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/MeshBuilder.h"
#include "engine/platform/SpriteInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <source_location>

namespace eng {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGreen{0, 1, 0, 1},
    kBlue{0, 0, 1, 1};

void ExpectColor(Color got, Color want, float tol = 2.5f / 255,
                 std::source_location where = std::source_location::current()) {
    testing::ScopedTrace trace(where.file_name(), int(where.line()), "colour checked here");
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("mindloom_render_" + name)).string();
}

class RenderDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        dev = RenderDevice::CreateOffscreen(90, 160);
        ASSERT_TRUE(dev);
        dev->BeginFrame(kWhite);
    }
    Color At(int x, int y) { return dev->ReadPixel(x, y); }
    std::unique_ptr<RenderDevice> dev;
};

TEST_F(RenderDeviceTest, RectLandsWhereGameCoordinatesSayWithYUp) {
    dev->FillRect({10, 0, 30, 20}, kRed);
    // Straight from the output buffer: the rectangle must be on the bottom rows.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadOutput(rgba, w, h));
    ASSERT_EQ(w, 90);
    ASSERT_EQ(h, 160);
    auto px = [&](int x, int y) { return &rgba[size_t((y * w + x) * 4)]; };
    EXPECT_EQ(px(20, 159)[0], 255); // bottom row, inside
    EXPECT_EQ(px(20, 159)[1], 0);
    EXPECT_EQ(px(20, 0)[1], 255); // top row: background
    ExpectColor(At(10, 0), kRed);
    ExpectColor(At(39, 19), kRed);
    ExpectColor(At(40, 10), kWhite);
    ExpectColor(At(20, 20), kWhite);
    ExpectColor(At(9, 10), kWhite);
}

TEST_F(RenderDeviceTest, TintAndVertexAlphaBlendOverTheBackground) {
    const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Texture tex = dev->CreateTexture(4, 4, white);
    ASSERT_TRUE(tex);
    dev->FillRect({0, 100, 90, 60}, kBlack);
    dev->DrawTexture(tex, {0, 0, 40, 40}, {1, 0, 0, 0.5f});    // half red over white
    dev->DrawTexture(tex, {0, 100, 40, 40}, {0, 1, 0, 0.25f}); // quarter green over black
    dev->FillRect({50, 0, 40, 40}, {0, 0, 1, 0.25f});          // untextured, quarter blue over white
    ExpectColor(At(20, 20), {1, 0.5f, 0.5f, 1});
    ExpectColor(At(20, 120), {0, 0.25f, 0, 1});
    ExpectColor(At(70, 20), {0.75f, 0.75f, 1, 1});
}

TEST_F(RenderDeviceTest, ConcavePolygonLeavesItsNotchEmpty) {
    // A "U": two arms joined at the bottom.
    const Vec2 u[] = {{10, 10}, {80, 10}, {80, 150}, {60, 150}, {60, 40}, {30, 40}, {30, 150}, {10, 150}};
    dev->FillPolygon(u, kBlue);
    ExpectColor(At(20, 100), kBlue);  // left arm
    ExpectColor(At(70, 100), kBlue);  // right arm
    ExpectColor(At(45, 20), kBlue);   // base
    ExpectColor(At(45, 100), kWhite); // notch
    ExpectColor(At(5, 5), kWhite);
}

TEST_F(RenderDeviceTest, RoundShapesAndTransforms) {
    dev->FillCircle({45, 80}, 30, kRed);
    ExpectColor(At(45, 80), kRed);
    ExpectColor(At(45, 108), kRed);
    ExpectColor(At(70, 105), kWhite); // inside the bounding box, outside the circle
    dev->BeginFrame(kWhite);
    dev->FillRoundedRect({10, 10, 70, 70}, 20, kGreen);
    ExpectColor(At(45, 45), kGreen);
    ExpectColor(At(12, 12), kWhite); // cut corner
    ExpectColor(At(12, 45), kGreen); // straight edge
    dev->BeginFrame(kWhite);
    // A unit square scaled, rotated 90 degrees and moved.
    dev->FillRect({0, 0, 1, 1}, kBlue, Mat3::TRS({50, 100}, 90, {20, 40}));
    ExpectColor(At(35, 110), kBlue); // rotated: now spans x 10..50, y 100..120
    ExpectColor(At(55, 110), kWhite);
}

TEST_F(RenderDeviceTest, PolylineWidthAndGradient) {
    const LinePoint line[] = {{{10, 80}, 10, kRed}, {{80, 80}, 10, kBlue}};
    dev->DrawPolyline(line);
    Color left = At(12, 80), right = At(78, 80);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    ExpectColor(At(45, 84), {0.5f, 0, 0.5f, 1}, 0.05f);
    ExpectColor(At(45, 87), kWhite);
}

TEST_F(RenderDeviceTest, ClipsNestAsIntersections) {
    dev->PushClip({10, 10, 50, 50});
    dev->PushClip({30, 30, 50, 50}); // leaves 30..60 both ways
    dev->FillRect({0, 0, 90, 160}, kRed);
    dev->PopClip();
    dev->PushClip({70, 70, 5, 5});
    dev->PushClip({0, 0, 5, 5}); // disjoint: nothing
    dev->FillRect({0, 0, 90, 160}, kGreen);
    dev->PopClip();
    dev->PopClip();
    dev->PopClip();
    ExpectColor(At(45, 45), kRed);
    ExpectColor(At(20, 20), kWhite);
    ExpectColor(At(65, 45), kWhite);
    ExpectColor(At(2, 2), kWhite);
    ExpectColor(At(72, 72), kWhite);
}

// Every way of drawing a turned picture must turn its content with it: copies for quarter turns,
// triangles otherwise, and raw meshes.
TEST_F(RenderDeviceTest, TurnedPicturesTurnTheirContent) {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[size_t((y * 8 + x) * 4)];
            p[0] = x < 4 ? 255 : 0; // left half red, right half blue
            p[2] = x < 4 ? 0 : 255;
            p[1] = y < 2 ? 255 : 0; // a green band along the top
            p[3] = 255;
        }
    Texture tex = dev->CreateTexture(8, 8, px.data());
    ASSERT_TRUE(tex);
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f, 30.0f, -135.0f}) {
        for (bool viaMesh : {false, true}) {
            SCOPED_TRACE(testing::Message() << degrees << (viaMesh ? " mesh" : " quad"));
            dev->BeginFrame(kWhite);
            Mat3 m = Mat3::TRS({45, 80}, degrees, {40, 40});
            Vec2 corners[4] = {m.Apply({-0.5f, -0.5f}), m.Apply({0.5f, -0.5f}), m.Apply({0.5f, 0.5f}),
                               m.Apply({-0.5f, 0.5f})};
            if (viaMesh) {
                Mesh mesh;
                MeshBuilder::AddQuad(mesh, corners, kWhite);
                dev->DrawMesh(mesh, &tex);
            } else {
                dev->DrawTextureQuad(tex, corners);
            }
            auto at = [&](Vec2 local) {
                Vec2 p = m.Apply(local);
                return dev->ReadPixel(int(std::floor(p.x)), int(std::floor(p.y)));
            };
            ExpectColor(at({-0.25f, 0}), kRed);
            ExpectColor(at({0.25f, -0.1f}), kBlue);
            ExpectColor(at({0.25f, 0.44f}), {0, 1, 1, 1}); // top band over the blue half
        }
    }
}

TEST_F(RenderDeviceTest, HugePicturesAndShapesDrawOnlyWhatIsSeen) {
    const int n = 256;
    std::vector<uint8_t> px(size_t(n * n * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        bool left = int(i / 4) % n < n / 2;
        px[i] = left ? 255 : 0, px[i + 1] = 0, px[i + 2] = left ? 0 : 255, px[i + 3] = 255;
    }
    Texture tex = dev->CreateTexture(n, n, px.data());
    ASSERT_TRUE(tex);
    // 60000 pixels wide (over 200 per texel), its colour boundary at the view's centre.
    for (bool flip : {false, true}) {
        dev->BeginFrame(kWhite);
        dev->DrawTexture(tex, {-29955, -29920, 60000, 60000}, kWhite, {0, 0, 1, 1}, flip);
        ExpectColor(At(35, 80), flip ? kBlue : kRed);
        ExpectColor(At(55, 80), flip ? kRed : kBlue);
    }
    dev->BeginFrame(kWhite);
    dev->FillCircle({45, -1e6f}, 1e6f + 80, kGreen); // its top arc crosses the view's middle
    ExpectColor(At(45, 70), kGreen);
    ExpectColor(At(45, 90), kWhite);
    // A triangle billions of pixels across: the part on the view is still drawn.
    dev->BeginFrame(kWhite);
    const Vec2 tri[3] = {{-3e9f, -3e9f}, {3e9f, -3e9f}, {45, 80}};
    dev->FillPolygon(tri, kBlue);
    ExpectColor(At(45, 40), kBlue);
    ExpectColor(At(45, 120), kWhite);
}

TEST(RenderDeviceLetterbox, WideOutputDrawsIntoTheCentredPortraitView) {
    auto dev = RenderDevice::CreateOffscreen(400, 160); // view 90 wide from x 155
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->Width(), 90);
    EXPECT_EQ(dev->Height(), 160);
    dev->BeginFrame(kGreen, kBlack);
    dev->FillRect({-500, 0, 1000, 10}, kRed); // would cover the bars if it were not clipped
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadOutput(rgba, w, h));
    auto px = [&](int x, int y) { return &rgba[size_t((y * w + x) * 4)]; };
    EXPECT_EQ(px(100, 80)[1], 0);   // left bar black
    EXPECT_EQ(px(160, 80)[1], 255); // view green
    EXPECT_EQ(px(300, 80)[1], 0);   // right bar black
    EXPECT_EQ(px(100, 155)[0], 0);  // the red strip stays inside the view
    EXPECT_EQ(px(200, 155)[0], 255);
    ExpectColor(dev->ReadPixel(0, 80), kGreen);
}

TEST(RenderDeviceTextures, EmojiIsAColourPicture) {
    auto dev = RenderDevice::CreateOffscreen(180, 320);
    ASSERT_TRUE(dev);
    Texture apple = dev->EmojiTexture("\xF0\x9F\x8D\x8E"); // red apple
    ASSERT_TRUE(apple);
    auto size = SpriteInfo::EmojiSize("\xF0\x9F\x8D\x8E");
    ASSERT_TRUE(size);
    EXPECT_EQ(apple.Width(), size->width);
    EXPECT_EQ(apple.Height(), size->height);
    dev->BeginFrame(kWhite);
    dev->DrawTexture(apple, {0, 0, 180, 170});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadOutput(rgba, w, h));
    int reddish = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        reddish += rgba[i] > 150 && rgba[i + 1] < 90 && rgba[i + 2] < 90;
    EXPECT_GT(reddish, 180 * 170 / 5);
    // One flag and one ZWJ family are one picture each, as wide as a single emoji.
    EXPECT_EQ(SpriteInfo::EmojiSize("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5")->width, size->width);
    EXPECT_EQ(
        SpriteInfo::EmojiSize("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
            ->width,
        size->width);
    EXPECT_EQ(dev->EmojiTexture("\xF0\x9F\x8D\x8E"), apple); // cached
}

TEST(RenderDeviceTextures, ScreenshotIsAPngOfTheOutput) {
    auto dev = RenderDevice::CreateOffscreen(90, 160);
    ASSERT_TRUE(dev);
    dev->BeginFrame(kBlue);
    dev->FillRect({0, 0, 45, 80}, kRed);
    std::string path = TempFile("shot.png");
    ASSERT_TRUE(dev->SaveScreenshot(path));
    SpriteInfo::ClearCache();
    auto size = SpriteInfo::PngSize(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (PixelSize{90, 160}));
    // Loading it back shows the same picture.
    Texture shot = dev->LoadTexture(path);
    ASSERT_TRUE(shot);
    dev->BeginFrame(kWhite);
    dev->DrawTexture(shot, {0, 0, 90, 160});
    ExpectColor(dev->ReadPixel(10, 10), kRed);
    ExpectColor(dev->ReadPixel(80, 150), kBlue);
    std::remove(path.c_str());
}

TEST(RenderDeviceTextures, MissingImagesFailOnceAndCacheReleases) {
    int errors = 0;
    Log::SetSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    auto dev = RenderDevice::CreateOffscreen(90, 160);
    ASSERT_TRUE(dev);
    EXPECT_FALSE(dev->LoadTexture("/nonexistent/picture.png"));
    EXPECT_FALSE(dev->LoadTexture("/nonexistent/picture.png"));
    EXPECT_EQ(errors, 1);
    Log::SetSink(nullptr);

    std::string bogus = TempFile("notpng.png");
    std::ofstream(bogus) << "not an image at all";
    EXPECT_FALSE(SpriteInfo::PngSize(bogus));
    EXPECT_FALSE(SpriteInfo::PngSize("/nonexistent/picture.png"));
    std::remove(bogus.c_str());

    {
        Texture held = dev->EmojiTexture("\xE2\xAD\x90");        // star
        Texture dropped = dev->EmojiTexture("\xF0\x9F\x8C\x99"); // moon
        ASSERT_TRUE(held && dropped);
        dropped = Texture();
        EXPECT_EQ(dev->ReleaseUnused(), 1u);
        EXPECT_EQ(dev->CachedTextures(), 1u);
    }
}

TEST(RenderDeviceTextures, HandlesOutliveTheirDevice) {
    Texture late;
    {
        auto dev = RenderDevice::CreateOffscreen(90, 160);
        ASSERT_TRUE(dev);
        late = dev->EmojiTexture("\xF0\x9F\x8D\x8E");
        ASSERT_TRUE(late.Valid());
    }
    EXPECT_FALSE(late.Valid());
    EXPECT_EQ(late.Width(), 136);
    late = Texture(); // must not free the texture a second time
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// Window devices batch draws; the picture must be the one drawn call by call.
void DrawMixedScene(RenderDevice& d, const Texture& picture, const std::vector<uint8_t>& repaint) {
    d.BeginFrame(kWhite);
    d.FillRect({0, 0, 90, 40}, {0.2f, 0.6f, 0.9f, 1});
    d.FillRoundedRect({10, 50, 40, 30}, 8, kRed);
    d.FillRoundedRect({45, 50, 40, 30}, 6, {0, 0.5f, 0, 0.5f});
    d.FillCircle({45, 110}, 14, kBlue);
    d.DrawTexture(picture, {5, 120, 30, 30});
    d.UpdateTexture(picture, repaint.data()); // later draws show the new pixels, earlier ones the old
    d.DrawTexture(picture, {55, 120, 30, 30}, {1, 1, 1, 0.5f});
    d.PushClip({0, 0, 45, 160});
    d.FillRect({30, 20, 40, 20}, kGreen);
    d.PopClip();
    const Vec2 tri[3] = {{60, 5}, {85, 5}, {72, 35}};
    d.FillPolygon(tri, kBlack);
}

TEST(RenderDeviceBatching, GivesThePictureOfSeparateDrawsInFewerCalls) {
    std::vector<uint8_t> checker(8 * 8 * 4), plain(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        bool dark = ((i % 8) / 2 + (i / 8) / 2) % 2;
        uint8_t c[4] = {uint8_t(dark ? 30 : 250), 120, uint8_t(dark ? 200 : 20), 255};
        uint8_t p[4] = {200, 40, 160, 255};
        std::copy(c, c + 4, &checker[size_t(i) * 4]);
        std::copy(p, p + 4, &plain[size_t(i) * 4]);
    }
    std::vector<uint8_t> pictures[2];
    int calls[2] = {};
    for (int batched = 0; batched < 2; ++batched) {
        auto d = RenderDevice::CreateOffscreen(90, 160);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->Batching()) << "offscreen devices draw call by call unless asked";
        d->SetBatching(batched == 1);
        Texture t = d->CreateTexture(8, 8, checker.data(), true);
        ASSERT_TRUE(t);
        DrawMixedScene(*d, t, plain);
        int w = 0, h = 0;
        ASSERT_TRUE(d->ReadOutput(pictures[batched], w, h));
        calls[batched] = d->DrawCalls();
        d->EndFrame();
    }
    EXPECT_LE(calls[1], calls[0] / 2) << "batched " << calls[1] << " calls, separate " << calls[0];
    // The software renderer rounds triangle edges and copies a little differently: allow stray edge
    // pixels, never a misplaced or missing shape.
    int off = 0;
    for (size_t i = 0; i < pictures[0].size(); i += 4) {
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(pictures[0][i + c]) - int(pictures[1][i + c])));
        off += diff > 40;
    }
    EXPECT_LT(off, 90 * 160 / 50) << off << " pixels differ";
    // Spot checks in the middle of shapes: old picture left, new picture right, the clip held.
    auto px = [&](int x, int y) { return &pictures[1][size_t(((159 - y) * 90 + x) * 4)]; };
    EXPECT_EQ(px(25, 65)[0], 255);                   // red rounded rectangle
    EXPECT_NEAR(px(70, 135)[0], (200 + 255) / 2, 2); // repainted picture at half alpha over white
    EXPECT_EQ(px(60, 30)[1], 153); // right of the clip: the blue band, not the green rectangle
    EXPECT_EQ(px(40, 30)[1], 255); // inside the clip: green
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// While batching, small pictures and shapes draw from one atlas texture.
TEST(RenderDeviceBatching, SmallPicturesAndShapesShareOneCall) {
    std::vector<uint8_t> quads(8 * 8 * 4), plain(8 * 8 * 4), repaint(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        int x = i % 8, y = i / 8;
        uint8_t q[4] = {uint8_t(x < 4 ? 240 : 20), uint8_t(y < 4 ? 200 : 60), 90, 255};
        uint8_t p[4] = {30, 160, 220, 255}, r[4] = {250, 250, 0, 255};
        std::copy(q, q + 4, &quads[size_t(i) * 4]);
        std::copy(p, p + 4, &plain[size_t(i) * 4]);
        std::copy(r, r + 4, &repaint[size_t(i) * 4]);
    }
    std::vector<uint8_t> pictures[2], firstFrames[2];
    int calls[2] = {};
    for (int batched = 0; batched < 2; ++batched) {
        auto d = RenderDevice::CreateOffscreen(90, 160);
        ASSERT_TRUE(d);
        d->SetBatching(batched == 1);
        Texture a = d->CreateTexture(8, 8, quads.data()), b = d->CreateTexture(8, 8, plain.data());
        Texture c = d->CreateTexture(8, 8, plain.data());
        ASSERT_TRUE(a && b && c);
        if (batched) {
            EXPECT_EQ(d->AtlasPictures(), 3);
            c = Texture();
            EXPECT_EQ(d->AtlasPictures(), 2) << "a dropped picture gives its place back";
        }
        // The first frame makes the discs; from the second on every picture is in the atlas.
        for (int frame = 0; frame < 2; ++frame) {
            d->UpdateTexture(a, quads.data());
            d->BeginFrame({0.9f, 0.9f, 0.8f, 1});
            d->FillRect({0, 0, 90, 160}, kWhite); // covers the view: the frame's clear
            d->FillRect({0, 0, 90, 12}, {0.2f, 0.6f, 0.9f, 1});
            d->DrawTexture(a, {5, 50, 32, 32});
            d->FillRoundedRect({45, 50, 40, 30}, 8, kRed);
            d->DrawTexture(b, {5, 90, 32, 32}, {1, 1, 1, 0.5f});
            d->FillCircle({60, 110}, 14, kBlue);
            d->UpdateTexture(a, repaint.data()); // later draws show the new pixels, earlier ones the old
            d->DrawTexture(a, {50, 125, 32, 32});
            int w = 0, h = 0;
            ASSERT_TRUE(d->ReadOutput(pictures[batched], w, h));
            calls[batched] = d->DrawCalls();
            d->EndFrame();
            if (frame == 0)
                firstFrames[batched] = pictures[batched];
        }
    }
    EXPECT_LE(calls[1], 2) << "batched " << calls[1] << " calls, separate " << calls[0];
    auto px = [&](int pic, int x, int y) { return &pictures[pic][size_t(((159 - y) * 90 + x) * 4)]; };
    // Inside each picture's texels and shapes the two ways agree exactly.
    const int spots[][2] = {{10, 75},  {30, 75},  {10, 55}, {30, 55}, {20, 105}, {65, 65},
                            {60, 110}, {65, 140}, {45, 5},  {45, 45}, {80, 100}};
    for (auto [x, y] : spots)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(int(px(0, x, y)[c]), int(px(1, x, y)[c])) << "at " << x << "," << y << " channel " << c;
    // In the frame that made them, pictures not yet in the atlas draw from their own textures.
    pictures[0] = firstFrames[0];
    pictures[1] = firstFrames[1];
    for (auto [x, y] : spots)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(int(px(0, x, y)[c]), int(px(1, x, y)[c])) << "first frame, at " << x << "," << y;
    EXPECT_EQ(px(1, 10, 75)[0], 240);  // the old quarters, top left
    EXPECT_EQ(px(1, 30, 55)[1], 60);   // bottom right
    EXPECT_EQ(px(1, 65, 140)[2], 0);   // repainted yellow
    EXPECT_EQ(px(1, 80, 100)[2], 255); // the frame's clear became the covering white fill
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// A big fill between pictures: a translucent one (a fade) samples the atlas's white corner and
// joins their call; an opaque one is drawn flat, a call of its own. Either way it looks the same.
TEST(RenderDeviceBatching, BigFadesJoinThePicturesCall) {
    std::vector<uint8_t> plain(8 * 8 * 4);
    for (size_t i = 0; i < plain.size(); i += 4) {
        uint8_t p[4] = {30, 160, 220, 255};
        std::copy(p, p + 4, &plain[i]);
    }
    struct Case {
        const char* name;
        float alpha;
        int batchedCalls;
    };
    for (const Case& c : {Case{"a fade", 0.4f, 1}, Case{"an opaque fill", 1.0f, 3}}) {
        std::vector<uint8_t> pictures[2];
        for (int batched = 0; batched < 2; ++batched) {
            auto d = RenderDevice::CreateOffscreen(90, 160);
            ASSERT_TRUE(d);
            d->SetBatching(batched == 1);
            Texture a = d->CreateTexture(8, 8, plain.data());
            ASSERT_TRUE(a);
            for (int frame = 0; frame < 2; ++frame) { // from the second frame the picture is in the atlas
                d->BeginFrame(kWhite);
                d->DrawTexture(a, {5, 5, 32, 32});
                d->FillRect({0, 20, 90, 120}, {0.9f, 0.2f, 0.1f, c.alpha}); // most of the view, not all
                d->DrawTexture(a, {50, 125, 32, 32});
                int w = 0, h = 0;
                ASSERT_TRUE(d->ReadOutput(pictures[batched], w, h));
                if (batched && frame == 1) {
                    EXPECT_EQ(d->DrawCalls(), c.batchedCalls) << c.name;
                }
                d->EndFrame();
            }
        }
        auto px = [&](int pic, int x, int y) { return &pictures[pic][size_t(((159 - y) * 90 + x) * 4)]; };
        for (auto [x, y] : {std::pair{45, 80}, std::pair{20, 25}, std::pair{65, 140}, std::pair{20, 10}})
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(int(px(0, x, y)[ch]), int(px(1, x, y)[ch]), 1)
                    << c.name << " at " << x << "," << y << " channel " << ch;
    }
}

// Batched rectangles under a later opaque fill are dropped or cut; the picture stays the same.
TEST(RenderDeviceBatching, OpaqueFillsHideWhatTheyCoverWithoutChangingThePicture) {
    struct Case {
        const char* name;
        std::function<void(RenderDevice&)> draw;
        int hiddenAtLeast, hiddenAtMost;
        std::vector<std::pair<int, int>> spots; ///< view pixels that must come out exactly alike
    };
    const Color dark{0.2f, 0.3f, 0.2f, 1}, light{0.5f, 0.8f, 0.6f, 1}, half{0.9f, 0.1f, 0.4f, 0.5f};
    const std::vector<Case> cases = {
        {"a button face over its shadow",
         [&](RenderDevice& d) {
             d.FillRoundedRect({10, 20, 60, 30}, 8, dark);
             d.FillRoundedRect({10, 23, 60, 30}, 8, light);
         },
         1,
         7,
         {{40, 21}, {40, 35}, {12, 22}, {69, 50}, {40, 52}}},
        {"a bar over the top of a disc",
         [&](RenderDevice& d) {
             d.FillCircle({45, 80}, 20, kBlue);
             d.FillRect({20, 85, 50, 30}, kRed); // small enough to share the disc's batch
         },
         1,
         1,
         {{45, 84}, {45, 70}, {30, 75}, {45, 61}, {45, 90}}},
        {"a translucent fill between a covered fill and its cover",
         [&](RenderDevice& d) {
             d.FillRect({10, 100, 30, 30}, kGreen);
             d.FillRect({20, 110, 40, 10}, half);
             d.FillRect({5, 95, 40, 40}, light);
         },
         2,
         2,
         {{25, 115}, {46, 115}, {55, 115}, {8, 98}, {60, 125}}},
        {"a fill over a corner only",
         [&](RenderDevice& d) {
             d.FillRect({10, 10, 30, 30}, kGreen);
             d.FillRect({30, 30, 30, 30}, kRed);
         },
         0,
         0,
         {{15, 15}, {35, 35}, {55, 55}}},
        {"flat bands over the whole view: the first becomes the clear",
         [&](RenderDevice& d) {
             Mesh sky, ground;
             MeshBuilder::AddRect(sky, {-20, 60.5f, 130, 120}, light);
             MeshBuilder::AddRect(ground, {-20, -30, 130, 90.5f}, dark);
             d.DrawMesh(sky);
             d.DrawMesh(ground);
             d.FillRect({10, 50, 20, 20}, kRed);
         },
         1,
         1,
         {{45, 100}, {45, 30}, {45, 61}, {45, 60}, {15, 55}, {45, 159}}},
        {"filled bands over the whole view: the first becomes the clear",
         [&](RenderDevice& d) {
             d.FillRect({-5, -5, 100, 90}, dark);
             d.FillRect({-5, 85, 100, 80}, light);
             d.FillRect({10, 80, 20, 20}, half);
         },
         1,
         1,
         {{45, 100}, {45, 30}, {45, 85}, {45, 84}, {15, 82}}},
        {"flat bands that end on the view's edge are left alone", // the software renderer may miss the edge
                                                                  // row
         [&](RenderDevice& d) {
             Mesh sky, ground;
             MeshBuilder::AddRect(sky, {0, 60, 90, 100}, light);
             MeshBuilder::AddRect(ground, {0, 0, 90, 60}, dark);
             d.DrawMesh(sky);
             d.DrawMesh(ground);
         },
         0,
         0,
         {{45, 100}, {45, 30}, {0, 0}, {89, 159}}},
        {"flat bands with a gap between them leave the clear",
         [&](RenderDevice& d) {
             Mesh sky, ground;
             MeshBuilder::AddRect(sky, {0, 70, 90, 90}, light);
             MeshBuilder::AddRect(ground, {0, 0, 90, 60}, dark);
             d.DrawMesh(sky);
             d.DrawMesh(ground);
         },
         0,
         0,
         {{45, 100}, {45, 30}, {45, 65}}},
        {"a translucent fill hides nothing",
         [&](RenderDevice& d) {
             d.FillRect({10, 10, 30, 30}, kGreen);
             d.FillRect({0, 0, 90, 90}, half);
         },
         0,
         0,
         {{15, 15}, {60, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.draw);
        std::vector<uint8_t> pictures[2];
        int hidden = 0;
        for (int batched = 0; batched < 2; ++batched) {
            auto d = RenderDevice::CreateOffscreen(90, 160);
            ASSERT_TRUE(d);
            d->SetBatching(batched == 1);
            for (int frame = 0; frame < 2; ++frame) { // the first frame makes the discs
                d->BeginFrame(kWhite);
                c.draw(*d);
                int w = 0, h = 0;
                ASSERT_TRUE(d->ReadOutput(pictures[batched], w, h));
                hidden = d->HiddenRects();
                d->EndFrame();
            }
            if (!batched) {
                EXPECT_EQ(hidden, 0) << "drawn call by call, nothing is batched to hide";
            }
        }
        EXPECT_GE(hidden, c.hiddenAtLeast);
        EXPECT_LE(hidden, c.hiddenAtMost);
        auto px = [&](int pic, int x, int y) { return &pictures[pic][size_t(((159 - y) * 90 + x) * 4)]; };
        for (auto [x, y] : c.spots)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(int(px(0, x, y)[ch]), int(px(1, x, y)[ch])) << "at " << x << "," << y;
        // Anti-aliased disc edges come out a little differently drawn as geometry: allow stray
        // edge pixels, never a shape missing or showing through its cover.
        int off = 0;
        for (size_t i = 0; i < pictures[0].size(); i += 4) {
            int diff = 0;
            for (int ch = 0; ch < 3; ++ch)
                diff = std::max(diff, std::abs(int(pictures[0][i + ch]) - int(pictures[1][i + ch])));
            off += diff > 40;
        }
        EXPECT_LT(off, 40) << off << " pixels differ";
    }
}

// The atlas grows by pages as pictures fill it, up to a bound; past it pictures keep their own
// textures. Either way every picture draws as it would unbatched.
TEST(RenderDeviceBatching, AFullAtlasPageIsFollowedByAnotherUpToABound) {
    constexpr int kSide = 512; // the largest picture the atlas takes: four to a page
    constexpr int kPictures = 17;
    std::vector<std::vector<uint8_t>> pixels(kPictures, std::vector<uint8_t>(size_t(kSide) * kSide * 4));
    for (int p = 0; p < kPictures; ++p)
        for (size_t i = 0; i < pixels[size_t(p)].size(); i += 4) {
            pixels[size_t(p)][i] = uint8_t(15 * p);
            pixels[size_t(p)][i + 1] = uint8_t(255 - 15 * p);
            pixels[size_t(p)][i + 2] = uint8_t((i / 4) % kSide < kSide / 2 ? 40 : 200);
            pixels[size_t(p)][i + 3] = 255;
        }
    std::vector<uint8_t> out[2];
    for (int batched = 0; batched < 2; ++batched) {
        auto d = RenderDevice::CreateOffscreen(170, 10);
        ASSERT_TRUE(d);
        d->SetBatching(batched == 1);
        std::vector<Texture> textures;
        for (int p = 0; p < kPictures; ++p) {
            textures.push_back(d->CreateTexture(kSide, kSide, pixels[size_t(p)].data()));
            ASSERT_TRUE(textures.back());
            if (batched && p == 3) {
                EXPECT_EQ(d->AtlasPages(), 1) << "four fill the first page";
            }
        }
        if (batched) {
            EXPECT_EQ(d->AtlasPages(), 4);
            EXPECT_EQ(d->AtlasPictures(), 16) << "the seventeenth keeps its own texture";
            textures[2] = Texture(); // a place given back is found again, on its page
            textures[2] = d->CreateTexture(kSide, kSide, pixels[2].data());
            EXPECT_EQ(d->AtlasPictures(), 16);
            EXPECT_EQ(d->AtlasPages(), 4);
        }
        for (int frame = 0; frame < 2; ++frame) { // the second frame draws from the atlas
            d->BeginFrame({0, 0, 0, 1});
            for (int p = 0; p < kPictures; ++p)
                d->DrawTexture(textures[size_t(p)], {float(p * 10), 0, 10, 10});
            int w = 0, h = 0;
            ASSERT_TRUE(d->ReadOutput(out[batched], w, h));
            if (batched && frame == 1) {
                EXPECT_LE(d->DrawCalls(), 6) << "a call per page and one for the picture outside";
            }
            d->EndFrame();
        }
    }
    for (int p = 0; p < kPictures; ++p)
        for (int x : {p * 10 + 2, p * 10 + 7})
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(int(out[0][size_t((5 * 170 + x) * 4 + c)]),
                            int(out[1][size_t((5 * 170 + x) * 4 + c)]), 2)
                    << "picture " << p << " at x " << x << " channel " << c;
}

} // namespace
} // namespace eng
