#pragma once

#include "engine/core/Reflection.h"
#include "engine/platform/TextStyle.h"
#include "engine/platform/TextTexture.h"
#include "engine/render/TextAlignNames.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace eng {

enum class TextVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

template <> struct EnumNames<TextVerticalAlign> {
    static constexpr std::pair<const char*, TextVerticalAlign> names[] = {
        {"Top", TextVerticalAlign::Top},
        {"Middle", TextVerticalAlign::Middle},
        {"Bottom", TextVerticalAlign::Bottom}};
};

/// Text in a UI rectangle: Noto Sans with colour emoji inside the string. Sizes are canvas units.
/// With `wrap` lines break at spaces to stay inside the rectangle's width; with `bestFit` the
/// font shrinks (down to minFontSize) until the block fits the rectangle. Texts do not catch the
/// pointer unless raycastTarget is set, so labels never steal taps from what lies below.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 12;
    float lineSpacing = 1;

    /// Font size used in a rectangle of `size` canvas units (fontSize unless best fit shrinks it):
    /// the largest whole size whose block, laid out and measured exactly as it will be drawn at
    /// `pixelScale` screen pixels per canvas unit, fits the rectangle; minFontSize when none does.
    /// A pixelScale of 0 takes the scale the text is drawn at now (1 outside a canvas).
    float FittedFontSize(Vec2 size, float pixelScale = 0) const;
    /// Size of the text block at `fontSize` for a rectangle `width` wide (wrapping applies), in
    /// canvas units, as drawn at `pixelScale` (0: the scale the text is drawn at now).
    Vec2 BlockSize(float size, float width, float pixelScale = 0) const;

    void DrawUI(RenderDevice& device, const UIRect& layout, float alpha) override;
    static void Reflect(Fields<Text>& f);

private:
    bool HasEmoji() const;
    /// `pixelScale`, or when 0 the screen pixels per canvas unit the text is drawn at now.
    float DrawScale(float pixelScale) const;
    TextStyle StyleAt(float pixels, float wrapPixels) const;

    TextTexture texture_;
    mutable std::string emojiCheckedText_;
    mutable bool hasEmoji_ = false;
    // Best fit measures repeatedly; the last answer is kept.
    mutable std::string fitText_;
    mutable Vec2 fitBox_;
    mutable float fitFor_ = -1, fitResult_ = 0, fitScale_ = 0;
};

} // namespace eng
