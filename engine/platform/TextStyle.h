#pragma once

#include "engine/core/Math.h"

namespace eng {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

/// How a text is set. Sizes are pixels of the texture the text is drawn into.
struct TextStyle {
    float size = 32;              ///< font size in pixels (about the height of a capital plus descender)
    Color color = Color::White(); ///< glyph colour; its alpha is applied when the texture is drawn
    bool bold = false;
    TextAlign align = TextAlign::Left; ///< alignment of the lines against the widest one
    float wrapWidth = 0;               ///< break lines at spaces to fit this width in pixels; 0 = no wrapping
    float lineSpacing = 1;             ///< multiple of the font's line distance

    bool operator==(const TextStyle&) const = default;
};

} // namespace eng
