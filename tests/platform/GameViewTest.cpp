#include "engine/platform/GameView.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct FitCase {
    int outW, outH;
    int x, y, w, h;
};

TEST(GameView, PillarboxesWideOutputsLetterboxesVeryTallOnesAndFillsTheRest) {
    const FitCase cases[] = {
        {540, 960, 0, 0, 540, 960},      // exactly portrait
        {1080, 1920, 0, 0, 1080, 1920},  // headless default
        {1920, 1080, 656, 0, 608, 1080}, // landscape monitor: 1080 * 9 / 16 = 607.5 -> 608
        {1000, 1000, 218, 0, 563, 1000}, // square
        {542, 960, 1, 0, 540, 960},      // a hair wider: trimmed to 9:16, centred
        {500, 1000, 0, 0, 500, 1000},    // taller than 9:16 uses the whole output
        {500, 1200, 0, 16, 500, 1167},   // 1:2.4 is past 9:21
        {1080, 2520, 0, 0, 1080, 2520},  // up to 9:21
        {1080, 2600, 0, 40, 1080, 2520}, // taller: letterboxed to 9:21, centred
        {300, 1000, 0, 150, 300, 700},
    };
    for (const FitCase& c : cases) {
        GameView v = GameView::Fit(c.outW, c.outH);
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.width, c.w);
        EXPECT_EQ(v.height, c.h);
        EXPECT_EQ(v.outputWidth, c.outW);
        EXPECT_EQ(v.outputHeight, c.outH);
    }
}

TEST(GameView, OutputPixelsMapToBottomLeftGamePixels) {
    GameView v = GameView::Fit(1920, 1080);             // view starts at output x 656
    EXPECT_EQ(v.OutputToGame({656, 1080}), Vec2(0, 0)); // bottom-left of the view
    EXPECT_EQ(v.OutputToGame({656, 0}), Vec2(0, 1080)); // top-left
    EXPECT_EQ(v.OutputToGame({960, 1000}), Vec2(304, 80));
    EXPECT_EQ(v.GameToOutput(v.OutputToGame({700.5f, 33.25f})), Vec2(700.5f, 33.25f));
    EXPECT_TRUE(v.Contains(v.OutputToGame({960, 540})));
    EXPECT_FALSE(v.Contains(v.OutputToGame({100, 540})));  // on the left bar
    EXPECT_FALSE(v.Contains(v.OutputToGame({1800, 540}))); // on the right bar
}

} // namespace
} // namespace eng
