#pragma once

#include "engine/core/Math.h"
#include "engine/platform/TextStyle.h"

#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace eng {

/// Lays out and draws text with Noto Sans, switching to Noto Sans CJK for the letters only it has and
/// to Noto Color Emoji where a cluster is an emoji. Lines break at spaces, and between characters of
/// the languages written without them (TextRuns::BreakBetween). Works without a window: measuring
/// needs only the fonts.
class TextRasterizer {
public:
    struct Segment {
        std::string utf8;
        bool emoji = false;
        bool cjk = false;       ///< drawn with the CJK font
        float x = 0, width = 0; ///< pixels from the line's left edge
    };
    struct Line {
        std::vector<Segment> segments;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        float width = 0, height = 0; ///< of the whole block, pixels
        float lineSkip = 0;          ///< distance between baselines
        float ascent = 0;            ///< baseline below the top of each line
        float emojiScale = 1;        ///< emoji bitmap pixels to text pixels
    };

    static Layout LayOut(std::string_view text, const TextStyle& style);
    /// Width and height of the block `text` makes, in pixels; an empty text measures 0 wide and one
    /// line tall.
    static Vec2 Measure(std::string_view text, const TextStyle& style);
    /// A new ARGB surface with the text drawn (straight alpha), or null for an empty text or when
    /// the fonts are missing. The caller frees it.
    static SDL_Surface* Render(std::string_view text, const TextStyle& style);
    /// The emoji sequence at its bitmap size (white-independent colour glyph), or null.
    static SDL_Surface* RenderEmoji(std::string_view glyph);

    /// Area-averaging downscale of an ARGB8888 surface (premultiplied while averaging so edges keep
    /// their colour). Upscales bilinearly. Returns a new surface.
    static SDL_Surface* Resample(SDL_Surface* source, int width, int height);
};

} // namespace eng
