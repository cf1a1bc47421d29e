/*
 * Checks the path from a string to drawn text: splitting it into clusters with a kind, measuring
 * and wrapping those into lines, and rendering them to a texture. Sizes are mostly compared with
 * each other or with the wrap width, so the tests do not depend on exact glyph widths. The
 * splitting and layout tests need no render device; the last test creates an offscreen one and
 * counts coloured pixels in its output.
 */
#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextRuns.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using Kind = TextRuns::Kind;

// Reduces each cluster to its bytes and kind, so a whole split can be compared with a literal list
// and a failure shows both sides.
std::vector<std::pair<std::string, Kind>> Clusters(const std::string& s) {
    std::vector<std::pair<std::string, Kind>> out;
    for (auto& c : TextRuns::Split(s, TextRuns::FontCoverage()))
        out.push_back({c.utf8, c.kind});
    return out;
}

TEST(TextRuns, EmojiSequencesStayWholeAndTextStaysText) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, Kind>> want;
    };
    const std::string apple = "\xF0\x9F\x8D\x8E", flag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
                      family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                      heart = "\xE2\x9D\xA4\xEF\xB8\x8F", keycap = "1\xEF\xB8\x8F\xE2\x83\xA3",
                      thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", eAcute = "e\xCC\x81";
    // The digit 1 appears both in the keycap case and alone: it is Emoji only as part of the full
    // sequence. The broken byte must come back as a replacement cluster of kind Text, not vanish
    // or end the split.
    const Case cases[] = {
        {"mixed",
         "Hi " + apple + "!",
         {{"H", Kind::Text}, {"i", Kind::Text}, {" ", Kind::Space}, {apple, Kind::Emoji}, {"!", Kind::Text}}},
        {"flag", flag, {{flag, Kind::Emoji}}},
        {"zwj family", family, {{family, Kind::Emoji}}},
        {"variation selector", heart, {{heart, Kind::Emoji}}},
        {"keycap", keycap, {{keycap, Kind::Emoji}}},
        {"skin tone", thumb, {{thumb, Kind::Emoji}}},
        {"combining accent", eAcute + "\n", {{eAcute, Kind::Text}, {"\n", Kind::Newline}}},
        {"digits are text", "12", {{"1", Kind::Text}, {"2", Kind::Text}}},
        {"broken utf-8", "a\xFF", {{"a", Kind::Text}, {"\xEF\xBF\xBD", Kind::Text}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Clusters(c.text), c.want);
    }
}

TEST(TextRasterizer, MeasuresGrowWithLengthSizeAndLines) {
    TextStyle style;
    style.size = 40;
    Vec2 hi = TextRasterizer::Measure("Hi", style), hello = TextRasterizer::Measure("Hello world", style);
    EXPECT_GT(hi.x, 0);
    // Eleven characters against two, so more than double the width holds without knowing the
    // font's advances.
    EXPECT_GT(hello.x, 2 * hi.x);
    // Line height must not depend on which letters are in the line.
    EXPECT_EQ(hello.y, hi.y);
    TextStyle big = style;
    big.size = 80;
    // Doubling the size should about double the width; 1.8 leaves room for rounding and hinting.
    EXPECT_GT(TextRasterizer::Measure("Hi", big).x, 1.8f * hi.x);
    EXPECT_GT(TextRasterizer::Measure("Hi\nthere", style).y, 1.8f * hi.y);
    // An emoji inside a line adds roughly one text height of width.
    EXPECT_GT(TextRasterizer::Measure("Hi \xF0\x9F\x8D\x8E", style).x, hi.x + style.size * 0.8f);
    EXPECT_EQ(TextRasterizer::Measure("", style).x, 0);
}

TEST(TextRasterizer, WrapsAtSpacesToTheWidth) {
    TextStyle style;
    style.size = 30;
    style.wrapWidth = 200;
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    auto layout = TextRasterizer::LayOut(text, style);
    ASSERT_GT(layout.lines.size(), 2u);
    for (auto& line : layout.lines) {
        EXPECT_LE(line.width, 200);
        // Must stop the test here if it fails: front() and back() below are undefined on an empty
        // list.
        ASSERT_FALSE(line.segments.empty());
        // The space at which a line is broken belongs to neither line, so no line may start or end
        // with one.
        EXPECT_NE(line.segments.front().utf8.front(), ' ');
        EXPECT_NE(line.segments.back().utf8.back(), ' ');
    }
    // A single word longer than the box is broken rather than overflowing.
    auto longWord = TextRasterizer::LayOut(std::string(60, 'W'), style);
    EXPECT_GT(longWord.lines.size(), 1u);
    for (auto& line : longWord.lines)
        EXPECT_LE(line.width, 200);
}

TEST(TextRasterizer, WrappedLinesMeasuredAsDrawnStayInTheBox) {
    // Lines are measured the way they are drawn (one run per font), so kerning and rounding can
    // never push a wrapped line past its box, in any language or size.
    const std::string texts[] = {
        "Arrastra la llave correcta hasta la cerradura antes de que el tiempo se acabe",
        "Faites glisser l'\xC3\xA9l\xC3\xA9phant jusqu'\xC3\xA0 la fen\xC3\xAAtre, puis touchez le soleil",
        "Ziehe die Gl\xC3\xBChbirne in die richtige Fassung und schau, was geschieht",
        "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB5\xD1\x82\xD0\xB0\xD1\x89\xD0\xB8\xD1\x82\xD0\xB5 "
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xD0\xBA \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xBA\xD1\x83 "
        "\xD0\xB8 \xD0\xBE\xD1\x82\xD0\xBA\xD1\x80\xD0\xBE\xD0\xB9\xD1\x82\xD0\xB5 "
        "\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C",
        "AVAVAV Tomorrow WAVE Type Yo To LT. Va. Wa. P.A. 'quoted' \"AV\" fiftyfifty",
        "Which \xF0\x9F\x8D\x8E is the biggest? Tap \xF0\x9F\x90\xB1 then \xF0\x9F\x90\xB6 quickly",
    };
    // Six texts at 13 sizes (18 to 90 in steps of 6) and three widths give 234 layouts, to catch
    // overflows that show up only at particular combinations.
    for (const std::string& text : texts)
        for (float size = 18; size <= 90; size += 6)
            for (float width : {260.0f, 420.0f, 610.0f}) {
                TextStyle style;
                style.size = size;
                style.wrapWidth = width;
                auto layout = TextRasterizer::LayOut(text, style);
                for (auto& line : layout.lines) {
                    // Decode counts code points, so this skips only a line holding a single one;
                    // an emoji made of several is still checked.
                    if (line.segments.size() == 1 && TextRuns::Decode(line.segments[0].utf8).size() == 1)
                        continue; // a lone glyph wider than the box has nowhere to go
                    // Adding up the segments checks the line's pieces independently of the total
                    // stored in line.width.
                    float drawn = 0;
                    for (auto& seg : line.segments)
                        drawn += seg.width;
                    SCOPED_TRACE(text + " at " + std::to_string(size) + " in " + std::to_string(width));
                    EXPECT_LE(drawn, width);
                    EXPECT_LE(line.width, width);
                }
                // Lone glyphs are not exempt here, so this also relies on every single glyph
                // fitting the narrowest box, 260. The widths listed are whole numbers, so ceil
                // leaves them unchanged.
                EXPECT_LE(TextRasterizer::Measure(text, style).x, std::ceil(width));
            }
}

TEST(TextRasterizer, DrawsTextAndEmojiInOneTexture) {
    auto dev = RenderDevice::CreateOffscreen(450, 800);
    ASSERT_TRUE(dev);
    TextStyle style;
    style.size = 60;
    // Blue letters can be told from the red apple by colour alone, which also shows that the text
    // colour does not tint the emoji.
    style.color = {0, 0, 1, 1};
    Texture t = dev->MakeText("Ab \xF0\x9F\x8D\x8E", style); // blue letters, red apple
    ASSERT_TRUE(t);
    Vec2 measured = TextRasterizer::Measure("Ab \xF0\x9F\x8D\x8E", style);
    // The texture must have exactly the measured size, so callers can lay text out before making
    // it.
    EXPECT_EQ(t.Width(), int(measured.x));
    EXPECT_EQ(t.Height(), int(measured.y));
    dev->BeginFrame({1, 1, 1, 1});
    // Drawn at one unit per texel, and the view is larger than the picture, so scaling does not
    // blend the colours counted below.
    dev->DrawTexture(t, {0, 0, float(t.Width()), float(t.Height())});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadOutput(rgba, w, h));
    int blue = 0, red = 0;
    // The white background fails both tests, as its green is 255, and blended edge pixels mostly
    // fall outside the limits, so the counts come from solid letter strokes and the body of the
    // apple.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        blue += rgba[i] < 80 && rgba[i + 1] < 80 && rgba[i + 2] > 200;
        red += rgba[i] > 180 && rgba[i + 1] < 90 && rgba[i + 2] < 90;
    }
    EXPECT_GT(blue, 200);
    EXPECT_GT(red, 200);
}

} // namespace
} // namespace eng
