#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextRuns.h"

#include <SDL2/SDL.h>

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

TEST(TextRuns, CjkBreaksBetweenCharactersButKeepsPunctuationWithItsNeighbour) {
    struct Case {
        char32_t before, after;
        bool breaks;
    };
    const Case cases[] = {
        {U'把', U'画', true},                         // Han
        {U'り', U'ん', true},                         // kana
        {U'사', U'과', false},                        // Korean breaks at its spaces
        {U'a', U'b', false},                          // Latin breaks only at spaces
        {U'a', U'画', true},                          // a Latin word next to Han
        {U'画', U'a', true},   {U'整', U'。', false}, // closing punctuation never starts a line
        {U'完', U'、', false}, {U'吗', U'？', false}, {U'啦', U'！', false}, {U'的', U'」', false},
        {U'す', U'）', false}, {U'画', U'!', false}, // nor its Latin forms
        {U'ッ', U'ク', true},                        // after a small kana is fine...
        {U'ク', U'ッ', false},                       // ...but never before one
        {U'ト', U'ー', false},                       // nor before the long vowel mark
        {U'「', U'画', false},                       // opening punctuation never ends a line
        {U'（', U'画', false}, {U'说', U'「', true},  {U'。', U'画', true},  {U'」', U'。', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(uint32_t(c.before)) + " " + std::to_string(uint32_t(c.after)));
        EXPECT_EQ(TextRuns::BreakBetween(c.before, c.after), c.breaks);
    }
}

TEST(TextRasterizer, WrapsCjkBetweenCharactersAndNeverStartsALineWithClosingPunctuation) {
    TextStyle style;
    style.size = 40;
    const std::string sentence = "把每个形状放进对应的洞里。哪一块能补完拼图？「好」。";
    float full = TextRasterizer::Measure(sentence, style).x;
    ASSERT_GT(full, 400); // drawn with real glyphs, not one tofu box
    const std::u32string closing = U"。、！？」）";
    const std::u32string opening = U"「（";
    // Every width from the longest unbreakable run (「好」。) up: the line lengths differ, so punctuation
    // lands at every place a break could put it.
    for (float width = 165; width < full; width += 13) {
        SCOPED_TRACE(width);
        style.wrapWidth = width;
        auto layout = TextRasterizer::LayOut(sentence, style);
        ASSERT_GT(layout.lines.size(), 1u);
        std::string joined;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const auto& line = layout.lines[i];
            EXPECT_LE(line.width, width);
            std::string text;
            for (auto& seg : line.segments)
                text += seg.utf8;
            ASSERT_FALSE(text.empty());
            std::u32string cps = TextRuns::Decode(text);
            if (i > 0) {
                EXPECT_EQ(closing.find(cps.front()), std::u32string::npos) << text;
            }
            if (i + 1 < layout.lines.size()) {
                EXPECT_EQ(opening.find(cps.back()), std::u32string::npos) << text;
            }
            joined += text;
        }
        EXPECT_EQ(joined, sentence); // nothing lost, nothing added
    }
    // Korean wraps at its spaces, whole words on every line.
    style.wrapWidth = 200;
    {
        const std::string korean = "숨어 있는 고양이 4마리를 찾으세요.";
        auto layout = TextRasterizer::LayOut(korean, style);
        EXPECT_GT(layout.lines.size(), 1u);
        std::string joined;
        for (auto& line : layout.lines) {
            EXPECT_LE(line.width, style.wrapWidth);
            for (auto& seg : line.segments)
                joined += seg.utf8;
            joined += " ";
        }
        EXPECT_EQ(joined, korean + " ");
    }
    // Korean and Japanese wrap too, and the Latin part of a mixed line keeps its words whole.
    style.wrapWidth = 200;
    for (const std::string text : {"숨어 있는 고양이 4마리를 찾으세요.", "足りない文字を入れよう：_PPL_",
                                   "Mindloom 有新版本了。更新后即可继续游戏。"}) {
        SCOPED_TRACE(text);
        auto layout = TextRasterizer::LayOut(text, style);
        EXPECT_GT(layout.lines.size(), 1u);
        for (auto& line : layout.lines)
            EXPECT_LE(line.width, 200);
        std::string first;
        for (auto& seg : layout.lines.front().segments)
            first += seg.utf8;
        if (text.rfind("Mindloom", 0) == 0) {
            EXPECT_EQ(first.rfind("Mindloom", 0), 0u) << first;
        }
    }
}

TEST(TextRasterizer, AJapaneseParagraphNeverEndsInALineOfOneOrTwoCharacters) {
    TextStyle style;
    style.size = 30;
    const std::string hint = "とてもうすいよ：窓、絵、ランプ、棚、いす、じゅうたんを見て。";
    float full = TextRasterizer::Measure(hint, style).x;
    int checked = 0;
    for (float width = 120; width < full; width += 7) {
        SCOPED_TRACE(width);
        style.wrapWidth = width;
        auto layout = TextRasterizer::LayOut(hint, style);
        ASSERT_GT(layout.lines.size(), 1u);
        std::string last, all;
        for (auto& seg : layout.lines.back().segments)
            last += seg.utf8;
        for (auto& line : layout.lines) {
            EXPECT_LE(line.width, width);
            for (auto& seg : line.segments)
                all += seg.utf8;
        }
        EXPECT_EQ(all, hint);
        std::u32string cps = TextRuns::Decode(last);
        // "、" and "。" cannot start a line, so the line above gives a character only where it may.
        if (cps.size() < 3) {
            EXPECT_TRUE(cps.front() == U'、' || cps.front() == U'。') << last;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(TextRasterizer, DrawsCjkWithTheCjkFontOnTheLatinBaseline) {
    TextStyle style;
    style.size = 48;
    auto layout = TextRasterizer::LayOut("Level 1 第 1 关", style);
    ASSERT_EQ(layout.lines.size(), 1u);
    bool cjk = false, latin = false;
    for (auto& seg : layout.lines[0].segments) {
        cjk |= seg.cjk && seg.utf8.find("关") != std::string::npos;
        latin |= !seg.cjk && seg.utf8.find("Level") != std::string::npos;
    }
    EXPECT_TRUE(cjk);
    EXPECT_TRUE(latin);
    auto dev = RenderDevice::CreateOffscreen(450, 800);
    ASSERT_TRUE(dev);
    style.color = {0, 0, 0, 1};
    Texture t = dev->MakeText("测试", style);
    ASSERT_TRUE(t);
    dev->BeginFrame({1, 1, 1, 1});
    dev->DrawTexture(t, {0, 0, float(t.Width()), float(t.Height())});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadOutput(rgba, w, h));
    // The glyphs sit whole inside the texture (drawn at the bottom of the output): ink of about
    // the letters' height, touching neither the top nor the bottom edge of the line.
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rgba[size_t(y * w + x) * 4] < 100) {
                first = first < 0 ? y : first;
                last = y;
            }
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, int(style.size * 0.6f));
    EXPECT_GT(first, h - t.Height());
    EXPECT_LT(last, h - 1);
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

namespace eng {
namespace {

// Emoji arrive at one size and are drawn at many: the scaled picture keeps the colours it has,
// averages what it merges, and takes no colour from transparent pixels.
TEST(TextRasterizer, ResampleKeepsColoursAndAveragesWithoutTransparentBleed) {
    using Fill = Uint32 (*)(int x, int y);
    struct Case {
        const char* name;
        int sw, sh, w, h;
        Fill fill;
        Uint32 (*want)(int x, int y);
    };
    const Case cases[] = {
        {"one colour, shrunk", 136, 128, 39, 36, [](int, int) { return 0xFF3080C0u; },
         [](int, int) { return 0xFF3080C0u; }},
        {"one colour, grown", 136, 128, 187, 176, [](int, int) { return 0x80FF4010u; },
         [](int, int) { return 0x80FF4010u; }},
        {"one colour, grown across and shrunk down", 10, 7, 23, 3, [](int, int) { return 0xFF00FF00u; },
         [](int, int) { return 0xFF00FF00u; }},
        {"2x2 blocks halve to their colours", 4, 4, 2, 2,
         [](int x, int y) { return (x < 2) == (y < 2) ? 0xFFFF0000u : 0xFF0000FFu; },
         [](int x, int y) { return x == y ? 0xFFFF0000u : 0xFF0000FFu; }},
        {"black and white average to grey", 2, 1, 1, 1,
         [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; }, [](int, int) { return 0xFF808080u; }},
        // Transparent green beside opaque red: the merged pixel is half as opaque and pure red.
        {"no bleed from transparent pixels", 2, 1, 1, 1,
         [](int x, int) { return x ? 0xFFFF0000u : 0x0000FF00u; }, [](int, int) { return 0x80FF0000u; }},
    };
    auto at = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (const Case& c : cases) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, c.sw, c.sh, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(src);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch)[x] =
                    c.fill(x, y);
        SDL_Surface* out = TextRasterizer::Resample(src, c.w, c.h);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(out->w, c.w);
        EXPECT_EQ(out->h, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int shift = 0; shift < 32; shift += 8)
                    wrong += std::abs(int((at(out, x, y) >> shift) & 0xFF) -
                                      int((c.want(x, y) >> shift) & 0xFF)) > 1;
        EXPECT_EQ(wrong, 0) << c.name << ": first pixel " << std::hex << at(out, 0, 0);
        SDL_FreeSurface(out);
        SDL_FreeSurface(src);
    }
}

} // namespace
} // namespace eng
