/*
 * Drives one TextTexture through numbered frames and checks when it hands back the picture it
 * holds and when it draws another. A size that changes, with the wrap width in step, keeps the old
 * picture until it has held for kSettleFrames frames, while other changes draw at once. The frame
 * number passed to Get stands for time, so calls go in rising order.
 */
#include "engine/platform/TextTexture.h"
#include "engine/platform/RenderDevice.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(TextTexture, KeptWhileOnlyTheSizeAnimatesAndRedrawnExactOnceItHolds) {
    auto dev = RenderDevice::CreateOffscreen(64, 64);
    ASSERT_TRUE(dev);
    TextTexture t;
    TextStyle s;
    s.size = 20;
    s.wrapWidth = 100;
    Texture first = t.Get(*dev, "Play", s, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(t.Get(*dev, "Play", s, 2), first) << "nothing changed";

    // A pulse: a new size on consecutive frames shows the kept picture, scaled by the caller.
    TextStyle grown = s;
    grown.size = 24;
    // Grows by the same factor as the size (24 / 20 = 120 / 100 = 1.2), so the lines break alike
    // and the kept picture can simply be scaled.
    grown.wrapWidth = 120;
    int frame = 3;
    for (; frame < 3 + TextTexture::kSettleFrames; ++frame) {
        EXPECT_EQ(t.Get(*dev, "Play", grown, frame), first) << "frame " << frame;
        EXPECT_EQ(t.BuiltSize(), 20);
    }
    // The size held long enough: drawn anew, exactly at it.
    Texture settled = t.Get(*dev, "Play", grown, frame);
    EXPECT_FALSE(settled == first);
    EXPECT_EQ(t.BuiltSize(), 24);
    EXPECT_GT(settled.Width(), first.Width());

    struct Case {
        const char* what;
        std::string text;
        TextStyle style;
        int frame;
    };
    TextStyle bold = grown, red = grown, rewrapped = grown, later = grown;
    bold.bold = true;
    red.color = {1, 0, 0, 1};
    rewrapped.wrapWidth = 40;
    // In proportion again (30 / 24 = 150 / 120), so only the gap of 6 frames between the two calls
    // forces this redraw.
    later.size = 30;
    later.wrapWidth = 150;
    frame += 10;
    for (const Case& c : {Case{"new text", "Stop", grown, 0}, Case{"bold", "Play", bold, 0},
                          Case{"colour", "Play", red, 0}, Case{"narrower wrap", "Play", rewrapped, 0},
                          Case{"a new size after a pause in drawing", "Play", later, 5}}) {
        Texture before = t.Get(*dev, "Play", grown, frame);
        frame += 1 + c.frame;
        Texture after = t.Get(*dev, c.text, c.style, frame);
        EXPECT_FALSE(before == after) << c.what;
        EXPECT_EQ(t.BuiltSize(), c.style.size) << c.what;
        frame += 3;
    }
}

} // namespace
} // namespace eng
