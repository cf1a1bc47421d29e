/*
 * Turns styled text into ARGB surfaces with up to three fonts: Latin, Han and kana, and colour
 * emoji. LayOut splits the text into clusters, gives each a font, wraps them into lines and merges
 * neighbours of one font into positioned segments. Measure rounds that layout up to whole pixels,
 * while Render repeats it, draws each segment and composites it onto one surface. Emoji come at a
 * single bitmap size, so Render shrinks or grows them with Resample. Fonts are picked and used
 * under the font library's lock, which LayOut gives up on returning, before Render takes it for
 * drawing.
 */
#include "engine/platform/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/platform/FontLibrary.h"
#include "engine/platform/TextRuns.h"
#include "engine/platform/TtfLibrary.h"

#include <SDL2/SDL.h>

#include <array>
#include <cmath>

namespace eng {

namespace {

using Kind = TextRuns::Kind;
using Pixel = std::array<float, 4>; // premultiplied r, g, b, a in 0..255

struct Fonts {
    TTF_Font* text = nullptr;
    TTF_Font* emoji = nullptr;
    int pixelSize = 1;
    /// The Han and kana font, opened only for a character the text font lacks: the collections are
    /// large, and opening them cost start-up milliseconds for screens without such characters.
    TTF_Font* Cjk() {
        // The flag is separate from the pointer so that a font that failed to open, and stays
        // null, is not asked for again by every character.
        if (!cjkOpened_) {
            cjkOpened_ = true;
            cjk_ = lib_->Cjk(pixelSize, bold_);
        }
        return cjk_;
    }

    FontLibrary* lib_ = nullptr;
    bool bold_ = false;
    bool cjkOpened_ = false;
    TTF_Font* cjk_ = nullptr;
};

// Call with the library locked. The size is rounded and kept within 1 to 1024, so a style size of
// 0.3 still gives a 1-pixel font. The emoji font takes no size: its widths and pictures are scaled
// afterwards by Layout::emojiScale.
Fonts Pick(FontLibrary& lib, const TextStyle& style) {
    Fonts f;
    f.pixelSize = std::clamp(int(std::lround(style.size)), 1, 1024);
    f.text = lib.Sans(f.pixelSize, style.bold);
    f.emoji = lib.Emoji();
    f.lib_ = &lib;
    f.bold_ = style.bold;
    return f;
}

// A missing font or a failed measurement counts as no width, so layout carries on without that
// run.
float TextWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!font || s.empty() || TtfLibrary::Opened().SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return float(w);
}

bool Has(TTF_Font* font, char32_t c) {
    return font && TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(c)) != 0;
}

// The first code point stands for the whole cluster in font choice and line breaking; 0 for an
// empty string.
char32_t First(const std::string& utf8) {
    std::u32string cps = TextRuns::Decode(utf8);
    return cps.empty() ? 0 : cps.front();
}

// Clusters are drawn with one of three fonts.
enum class Face { Text, Cjk, Emoji };

// One unbroken run of clusters on a line.
struct Word {
    // Pointers into LayOut's cluster vector, which must not grow or move while words and lines
    // refer to it.
    std::vector<const TextRuns::Cluster*> clusters;
    int spacesBefore = 0;
};

// Straight-alpha "over" of `src` onto `dst` at (x, y); both ARGB8888.
void Composite(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int sy = 0; sy < src->h; ++sy) {
        // Rounding, or a font with a taller ascent than the Latin one, can place a picture partly
        // outside the target; those rows and columns are skipped, which also keeps the writes
        // inside the surface.
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h)
            continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w)
                continue;
            Uint32 sp = s[sx], dp = d[dx];
            // Mostly letters onto clear pixels, or opaque ones: a plain copy.
            if ((sp >> 24) == 0xFF || (dp >> 24) == 0) {
                // A fully clear source pixel leaves the target as it was.
                if (sp >> 24)
                    d[dx] = sp;
                continue;
            }
            float sa = float(sp >> 24) / 255.0f, da = float(dp >> 24) / 255.0f;
            if (sa <= 0)
                continue;
            // Both alphas are above zero here, so the division by `oa` is sound. With sa = da =
            // 0.5, oa is 0.75 and the source supplies 0.5 / 0.75, two thirds of the colour, the
            // target one third.
            float oa = sa + da * (1 - sa);
            auto channel = [&](int shift) {
                float sc = float((sp >> shift) & 0xFF), dc = float((dp >> shift) & 0xFF);
                return Uint32(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
            };
            d[dx] = (Uint32(std::lround(oa * 255)) << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

// The source pixels and weights behind each destination pixel of one axis: box averaging when
// shrinking, linear when growing. Worked out once per axis, not once per row.
struct Taps {
    std::vector<int> first, count; ///< per destination pixel, into `weights`
    std::vector<int> index;
    std::vector<float> weights;
};

// Maps `m` destination pixels onto `n` source pixels; both must be positive. The weights of each
// destination pixel add up to 1, so flat areas keep their colour and alpha. Equal sizes give one
// tap of weight 1 per pixel, a plain copy.
Taps AxisTaps(int n, int m) {
    Taps t;
    t.first.resize(size_t(m));
    t.count.resize(size_t(m));
    double ratio = double(n) / double(m);
    for (int d = 0; d < m; ++d) {
        t.first[size_t(d)] = int(t.weights.size());
        if (m <= n) {
            // Destination pixel d covers the source span from a to b, and each source pixel weighs
            // by its overlap. For n = 3, m = 2 the ratio is 1.5: pixel 0 covers 0 to 1.5 and takes
            // 2/3 of source 0 and 1/3 of source 1. The `i < n` test guards against rounding past
            // the last pixel.
            double a = d * ratio, b = (d + 1) * ratio;
            for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < n; ++i) {
                double w = std::min(b, double(i + 1)) - std::max(a, double(i));
                t.index.push_back(i);
                t.weights.push_back(float(w) / float(ratio));
            }
        } else {
            // Pixel centres are lined up, hence the halves. For n = 2, m = 4, destination 1 lands
            // at 0.25 and mixes 0.75 of source 0 with 0.25 of source 1; destination 0 lands at
            // -0.25 and is clamped to source 0 alone.
            double pos = (d + 0.5) * ratio - 0.5;
            int i0 = std::clamp(int(std::floor(pos)), 0, n - 1), i1 = std::min(i0 + 1, n - 1);
            float f = float(std::clamp(pos - double(i0), 0.0, 1.0));
            t.index.insert(t.index.end(), {i0, i1});
            t.weights.insert(t.weights.end(), {1 - f, f});
        }
        t.count[size_t(d)] = int(t.weights.size()) - t.first[size_t(d)];
    }
    return t;
}

// Fully transparent and at least 1x1. Null, already logged, when SDL cannot make it; otherwise the
// caller frees it.
SDL_Surface* NewSurface(int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        Log::Error("Cannot create a text surface: ", SDL_GetError());
    else
        SDL_FillRect(s, nullptr, 0);
    return s;
}

} // namespace

// Returns a new ARGB8888 surface the caller must free; `source` stays the caller's. Null for a
// null source, a size that is not positive, or a failed allocation. A converted copy is made only
// for other pixel formats and is freed on each way out.
SDL_Surface* TextRasterizer::Resample(SDL_Surface* source, int width, int height) {
    if (!source || width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* src = source->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? source
                           : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src)
        return nullptr;
    SDL_Surface* dst = NewSurface(width, height);
    if (!dst) {
        if (src != source)
            SDL_FreeSurface(src);
        return nullptr;
    }
    const int sw = src->w, sh = src->h;
    const Taps across = AxisTaps(sw, width), down = AxisTaps(sh, height);
    // One output row at a time: its source rows are blended down into one row, which is then
    // scaled across. Two rows of buffer instead of whole premultiplied copies, whose fresh pages
    // cost more than the arithmetic on an emoji's first draw.
    std::vector<Pixel> column(static_cast<size_t>(sw)), row(static_cast<size_t>(width));
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int y = 0; y < height; ++y) {
        std::fill(column.begin(), column.end(), Pixel{0, 0, 0, 0});
        for (int k = down.first[size_t(y)], end = k + down.count[size_t(y)]; k < end; ++k) {
            const float w = down.weights[size_t(k)];
            auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                       down.index[size_t(k)] * src->pitch);
            for (int x = 0; x < sw; ++x) {
                const Uint32 p = in[x];
                // Colour is weighted by alpha as well, so clear pixels add no colour of their own.
                // Averaging an opaque red pixel with a clear one gives red 127.5 and alpha 127.5;
                // dividing the alpha out below restores red to 255 at alpha 128, with no dark
                // fringe.
                const float wa = w * float(p >> 24);
                const float a = wa / 255.0f;
                Pixel& c = column[size_t(x)];
                c[0] += float((p >> 16) & 0xFF) * a;
                c[1] += float((p >> 8) & 0xFF) * a;
                c[2] += float(p & 0xFF) * a;
                c[3] += wa;
            }
        }
        for (size_t d = 0; d < size_t(width); ++d) {
            Pixel acc{0, 0, 0, 0};
            for (int k = across.first[d], end = k + across.count[d]; k < end; ++k) {
                const Pixel& p = column[size_t(across.index[size_t(k)])];
                const float w = across.weights[size_t(k)];
                for (size_t c = 0; c < 4; ++c)
                    acc[c] += w * p[c];
            }
            row[d] = acc;
        }
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < width; ++x) {
            const Pixel& p = row[size_t(x)];
            float a = std::clamp(p[3], 0.0f, 255.0f);
            // Nothing visible, and dividing by this alpha would fail.
            if (a <= 0) {
                out[x] = 0;
                continue;
            }
            // Rounded by adding a half: the values are never negative, and lround per channel
            // was most of the cost of scaling an emoji.
            const float k = 255.0f / a;
            auto un = [k](float c) { return Uint32(std::clamp(c * k, 0.0f, 255.0f) + 0.5f); };
            out[x] = (Uint32(a + 0.5f) << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
    if (src != source)
        SDL_FreeSurface(src);
    return dst;
}

// Works in stages: fonts and metrics, clusters, one font per cluster, words, wrapped lines, then
// segments. The result holds strings and numbers but no font pointers, so it stays usable after
// the lock is released.
TextRasterizer::Layout TextRasterizer::LayOut(std::string_view text, const TextStyle& style) {
    FontLibrary& lib = FontLibrary::Get();
    auto lock = lib.Lock();
    Fonts fonts = Pick(lib, style);
    Layout layout;
    // Zero or negative spacing means the font's normal line distance.
    float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1;
    float fontHeight =
        fonts.text ? float(TtfLibrary::Opened().FontHeight(fonts.text)) : float(fonts.pixelSize);
    layout.ascent = fonts.text ? float(TtfLibrary::Opened().FontAscent(fonts.text)) : float(fonts.pixelSize);
    layout.lineSkip =
        (fonts.text ? float(TtfLibrary::Opened().FontLineSkip(fonts.text)) : float(fonts.pixelSize)) *
        spacing;
    layout.emojiScale = float(fonts.pixelSize) / float(FontLibrary::kEmojiSize);

    // The lock is held, so coverage asks the fonts directly.
    TextRuns::Coverage coverage{[&](char32_t c) { return Has(fonts.text, c) || Has(fonts.Cjk(), c); },
                                [&](char32_t c) { return Has(fonts.emoji, c); }};
    // The coverage callbacks ask the text font first, and `||` stops there when it has the
    // character, so plain Latin text does not open the Han and kana font.
    std::vector<TextRuns::Cluster> clusters = TextRuns::Split(text, coverage);
    std::vector<char32_t> firsts;
    firsts.reserve(clusters.size());
    for (const auto& c : clusters)
        firsts.push_back(First(c.utf8));

    std::vector<Face> faces;
    faces.reserve(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        const auto& c = clusters[i];
        Face f = c.kind == Kind::Emoji ? Face::Emoji : Face::Text;
        // The Han and kana font is used just where the text font lacks the character and this one
        // has it. A character neither has stays with the text font.
        if (c.kind == Kind::Text && !Has(fonts.text, firsts[i]) && Has(fonts.Cjk(), firsts[i]))
            f = Face::Cjk;
        faces.push_back(f);
    }
    // Finds a cluster's font from its position in `clusters`. The shared kSpace lies outside that
    // vector and so counts as text.
    auto faceOf = [&](const TextRuns::Cluster* c) {
        return c >= clusters.data() && c < clusters.data() + clusters.size()
                   ? faces[size_t(c - clusters.data())]
                   : Face::Text;
    };
    auto measure = [&](const std::string& s, Face face) {
        return face == Face::Emoji ? TextWidth(fonts.emoji, s) * layout.emojiScale
                                   : TextWidth(face == Face::Cjk ? fonts.Cjk() : fonts.text, s);
    };
    // A line's width as it will be drawn: one run per font, measured whole, so kerning and the
    // rounding of each glyph's advance count exactly as they will on screen.
    auto drawnWidth = [&](const std::vector<const TextRuns::Cluster*>& cs) {
        float w = 0;
        std::string run;
        Face face = Face::Text;
        for (const auto* c : cs) {
            Face f = faceOf(c);
            if (!run.empty() && f != face) {
                w += measure(run, face);
                run.clear();
            }
            face = f;
            run += c->utf8;
        }
        return run.empty() ? w : w + measure(run, face);
    };

    // Lines as cluster lists first, then merged into segments of one font each.
    std::vector<std::vector<const TextRuns::Cluster*>> rawLines;
    // Static and shared: lines keep pointers to it, once for each space put between words.
    static const TextRuns::Cluster kSpace{" ", Kind::Space};
    // A wrapped paragraph of Han or kana ending in a line of one or two characters ("て。") takes
    // the last character of the line above along, where the rules allow a break before it.
    auto avoidShortLastLine = [&](std::vector<const TextRuns::Cluster*>& last, size_t paragraphStart) {
        // With no line above in this paragraph there is nothing to borrow, and a last line of
        // three or more clusters is long enough already.
        if (rawLines.size() <= paragraphStart || last.empty() || last.size() > 2)
            return;
        auto first = [](const TextRuns::Cluster* c) { return First(c->utf8); };
        for (const auto* c : last)
            if (c->kind != Kind::Text || !TextRuns::IsWide(first(c)))
                return;
        std::vector<const TextRuns::Cluster*>& above = rawLines.back();
        // Requiring three clusters leaves at least two above, so the fix does not create a new
        // short line.
        if (above.size() < 3 || above.back()->kind != Kind::Text)
            return;
        const auto* moved = above.back();
        const auto* before = above[above.size() - 2];
        if (before->kind != Kind::Text || !TextRuns::BreakBetween(first(before), first(moved)))
            return;
        std::vector<const TextRuns::Cluster*> longer{moved};
        longer.insert(longer.end(), last.begin(), last.end());
        // The borrowed character must still fit beside the others, or the lines stay as they were.
        if (drawnWidth(longer) > style.wrapWidth)
            return;
        above.pop_back();
        last = std::move(longer);
    };
    // Fills lines greedily, then empties `words` for the next paragraph. It adds a line even when
    // there are no words, so blank lines keep their height. A wrap width of zero or less turns
    // wrapping off.
    auto flushParagraph = [&](std::vector<Word>& words) {
        const size_t paragraphStart = rawLines.size();
        std::vector<const TextRuns::Cluster*> line;
        const bool wraps = style.wrapWidth > 0;
        for (Word& w : words) {
            if (wraps && !line.empty()) {
                std::vector<const TextRuns::Cluster*> longer = line;
                longer.insert(longer.end(), size_t(w.spacesBefore), &kSpace);
                longer.insert(longer.end(), w.clusters.begin(), w.clusters.end());
                // The whole candidate line is measured, spaces included, because kerning and font
                // changes make widths differ from a sum of words. When it is too wide, the word
                // goes on to start a new line and the spaces before it are dropped.
                if (drawnWidth(longer) > style.wrapWidth) {
                    rawLines.push_back(std::move(line));
                    line.clear();
                } else {
                    line = std::move(longer);
                    continue;
                }
            } else {
                line.insert(line.end(), size_t(w.spacesBefore), &kSpace);
            }
            // Here the word starts the line (after any leading spaces of the paragraph).
            if (wraps && drawnWidth(w.clusters) > style.wrapWidth) {
                // A word wider than the box breaks between clusters.
                for (const auto* c : w.clusters) {
                    // With a box of 25 and clusters 10 wide, two fit; the third makes 30, is taken
                    // back, and starts the next line. The size test lets a single cluster wider
                    // than the box stand alone, where taking it back would leave an empty line.
                    // The word's remainder stays in `line`, so the next word may follow it.
                    line.push_back(c);
                    if (line.size() > 1 && drawnWidth(line) > style.wrapWidth) {
                        line.pop_back();
                        rawLines.push_back(std::move(line));
                        line.clear();
                        line.push_back(c);
                    }
                }
                continue;
            }
            line.insert(line.end(), w.clusters.begin(), w.clusters.end());
        }
        if (wraps)
            avoidShortLastLine(line, paragraphStart);
        rawLines.push_back(std::move(line));
        words.clear();
    };
    std::vector<Word> words;
    // Spaces are counted and handed to the word after them, so spaces at the end of the text reach
    // no word and are not drawn.
    int pendingSpaces = 0;
    bool inWord = false;
    for (size_t i = 0; i < clusters.size(); ++i) {
        const auto& c = clusters[i];
        if (c.kind == Kind::Newline) {
            pendingSpaces = 0; // trailing spaces of a paragraph are not drawn
            inWord = false;
            flushParagraph(words);
        } else if (c.kind == Kind::Space) {
            ++pendingSpaces;
            inWord = false;
        } else {
            // Touching letters split into words where the line may break between them.
            if (!inWord || TextRuns::BreakBetween(firsts[i - 1], firsts[i])) {
                // `firsts[i - 1]` is read only while inside a word, which means a previous cluster
                // exists and is neither a space nor a newline. A word begun at a break point
                // inside touching letters gets no spaces before it.
                words.push_back({{}, pendingSpaces});
                pendingSpaces = 0;
                inWord = true;
            }
            words.back().clusters.push_back(&c);
        }
    }
    flushParagraph(words);

    for (auto& raw : rawLines) {
        // Trailing spaces would widen the line and push centred or right-aligned text off its
        // place.
        while (!raw.empty() && raw.back()->kind == Kind::Space)
            raw.pop_back();
        Line line;
        for (const auto* c : raw) {
            Face face = faceOf(c);
            bool emoji = face == Face::Emoji, cjk = face == Face::Cjk;
            if (line.segments.empty() || line.segments.back().emoji != emoji ||
                line.segments.back().cjk != cjk)
                line.segments.push_back({{}, emoji, cjk, 0, 0});
            // Neighbouring clusters of one font join into one string, so it is measured and drawn
            // in a single call with its kerning.
            line.segments.back().utf8 += c->utf8;
        }
        for (Segment& s : line.segments) {
            // Segments follow one another without gaps: widths 30 and 20 give x = 0 and 30 and a
            // line width of 50.
            s.x = line.width;
            s.width = measure(s.utf8, s.emoji ? Face::Emoji : s.cjk ? Face::Cjk : Face::Text);
            line.width += s.width;
        }
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    // The final flushParagraph leaves at least one line, even for empty text, so the unsigned
    // subtraction cannot wrap. Three lines take two line skips plus one font height.
    layout.height = float(layout.lines.size() - 1) * layout.lineSkip + fontHeight;
    return layout;
}

// Rounds up as Render does, so the result matches the size of the surface Render makes. Empty text
// still measures one line high, with no width.
Vec2 TextRasterizer::Measure(std::string_view text, const TextStyle& style) {
    Layout l = LayOut(text, style);
    return {std::ceil(l.width), std::ceil(l.height)};
}

// The caller frees the result. Null when the layout has no width, such as for empty text or spaces
// alone, when the text font cannot be had, or when no surface can be made. A single segment that
// fails to draw is left out and the rest still appears.
SDL_Surface* TextRasterizer::Render(std::string_view text, const TextStyle& style) {
    Layout layout = LayOut(text, style);
    int w = int(std::ceil(layout.width)), h = int(std::ceil(layout.height));
    if (w <= 0 || h <= 0)
        return nullptr;
    FontLibrary& lib = FontLibrary::Get();
    auto lock = lib.Lock();
    Fonts fonts = Pick(lib, style);
    if (!fonts.text)
        return nullptr;
    SDL_Surface* out = NewSurface(w, h);
    if (!out)
        return nullptr;
    // Alpha is fixed at 255, because the style's own alpha is left to the draw tint.
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255)); };
    SDL_Color color{byte(style.color.r), byte(style.color.g), byte(style.color.b), 255};
    float emojiAscent = fonts.emoji ? float(TtfLibrary::Opened().FontAscent(fonts.emoji)) : 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        float top = float(i) * layout.lineSkip;
        // Lines are aligned within the widest line, not within the wrap width: a line of 120 in a
        // layout of 200 starts at 40 when centred and at 80 when right-aligned.
        float offset = style.align == TextAlign::Center  ? (layout.width - line.width) * 0.5f
                       : style.align == TextAlign::Right ? layout.width - line.width
                                                         : 0;
        for (const Segment& seg : line.segments) {
            // Spaces show nothing, and their width is already part of the next segment's x.
            if (seg.utf8.find_first_not_of(' ') == std::string::npos)
                continue;
            int x = int(std::lround(offset + seg.x));
            if (seg.cjk && fonts.Cjk()) {
                // On the line's baseline, which the Latin font sets.
                SDL_Surface* s =
                    TtfLibrary::Opened().RenderUTF8_Blended(fonts.Cjk(), seg.utf8.c_str(), color);
                if (s) {
                    // A glyph picture has its baseline at its font's ascent, so the difference
                    // between the ascents lines the baselines up: with 30 for the Latin font and
                    // 35 here, the picture starts 5 pixels above the line's top.
                    float y = top + layout.ascent - float(TtfLibrary::Opened().FontAscent(fonts.Cjk()));
                    Composite(s, out, x, int(std::lround(y)));
                    SDL_FreeSurface(s);
                }
                continue;
            }
            if (!seg.emoji) {
                SDL_Surface* s = TtfLibrary::Opened().RenderUTF8_Blended(fonts.text, seg.utf8.c_str(), color);
                if (s) {
                    // No shift is needed, as the layout's ascent is this very font's.
                    Composite(s, out, x, int(std::lround(top)));
                    SDL_FreeSurface(s);
                }
                continue;
            }
            if (!fonts.emoji)
                continue;
            // Drawn in white rather than the style's colour, so the pictures keep their own
            // colours.
            SDL_Surface* s = TtfLibrary::Opened().RenderUTF8_Blended(fonts.emoji, seg.utf8.c_str(),
                                                                     SDL_Color{255, 255, 255, 255});
            if (!s)
                continue;
            // At least one pixel each way, since Resample refuses a size of zero. At a scale of
            // 0.25, a picture 100 wide becomes 25.
            int sw = std::max(1, int(std::lround(float(s->w) * layout.emojiScale)));
            int sh = std::max(1, int(std::lround(float(s->h) * layout.emojiScale)));
            SDL_Surface* scaled = Resample(s, sw, sh);

            SDL_FreeSurface(s);
            if (scaled) {
                // The emoji font's ascent is measured at bitmap size and must shrink with the
                // picture to meet the baseline.
                float y = top + layout.ascent - emojiAscent * layout.emojiScale;
                Composite(scaled, out, x, int(std::lround(y)));
                SDL_FreeSurface(scaled);
            }
        }
    }
    return out;
}

// Skips layout and scaling and gives the picture at its font's own size, for the caller to free.
// The font is chosen by the first code point, as in SpriteInfo::EmojiSize; change both together,
// or measured and drawn sizes drift apart.
SDL_Surface* TextRasterizer::RenderEmoji(std::string_view glyph) {
    if (glyph.empty())
        return nullptr;
    FontLibrary& lib = FontLibrary::Get();
    auto lock = lib.Lock();
    std::string s(glyph);
    std::u32string cps = TextRuns::Decode(glyph);
    TTF_Font* emoji = lib.Emoji();
    if (emoji && TtfLibrary::Opened().GlyphIsProvided32(emoji, Uint32(cps[0])))
        return TtfLibrary::Opened().RenderUTF8_Blended(emoji, s.c_str(), SDL_Color{255, 255, 255, 255});
    // Not an emoji the font knows: draw it as a white text glyph of about the same height.
    TTF_Font* text = lib.Sans(FontLibrary::kEmojiSize, false);
    if (!text)
        return nullptr;
    return TtfLibrary::Opened().RenderUTF8_Blended(text, s.c_str(), SDL_Color{255, 255, 255, 255});
}

} // namespace eng
