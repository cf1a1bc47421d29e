#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextRuns.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(Text, Graphic);

namespace {
constexpr float kMaxPixels = 400;
}

void Text::Reflect(Fields<Text>& f) {
    f.Inherit<Graphic>();
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize);
    f.Add("bold", &Text::bold);
    f.Add("alignment", &Text::alignment);
    f.Add("verticalAlignment", &Text::verticalAlignment);
    f.Add("wrap", &Text::wrap);
    f.Add("bestFit", &Text::bestFit);
    f.Add("minFontSize", &Text::minFontSize);
    f.Add("lineSpacing", &Text::lineSpacing);
}

bool Text::HasEmoji() const {
    if (emojiCheckedText_ != text) {
        emojiCheckedText_ = text;
        hasEmoji_ = false;
        for (const auto& c : TextRuns::Split(text, TextRuns::FontCoverage()))
            hasEmoji_ = hasEmoji_ || c.kind == TextRuns::Kind::Emoji;
    }
    return hasEmoji_;
}

TextStyle Text::StyleAt(float pixels, float wrapPixels) const {
    TextStyle s;
    s.size = pixels;
    // Plain text is drawn white and tinted; with emoji the colour is baked into the letters so
    // the pictures keep theirs.
    s.color = HasEmoji() ? Color{color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, 1}
                         : Color::White();
    s.bold = bold;
    s.align = alignment;
    s.wrapWidth = wrap ? wrapPixels : 0;
    s.lineSpacing = lineSpacing;
    return s;
}

Vec2 Text::BlockSize(float size, float width) const {
    if (text.empty() || size <= 0)
        return {};
    TextStyle s = StyleAt(size, width);
    s.color = Color::White();
    return TextRasterizer::Measure(text, s);
}

float Text::FittedFontSize(Vec2 box) const {
    if (!bestFit || text.empty() || fontSize <= 0)
        return fontSize;
    if (fitText_ == text && fitBox_ == box && fitFor_ == fontSize)
        return fitResult_;
    float lo = std::min(minFontSize, fontSize), size = fontSize;
    // Halving the gap finds the largest size that fits in a few measurements.
    auto fits = [&](float s) {
        Vec2 b = BlockSize(s, box.x);
        return b.x <= box.x + 0.5f && b.y <= box.y + 0.5f;
    };
    if (!fits(size)) {
        float hi = size;
        size = lo;
        if (fits(lo)) {
            for (int i = 0; i < 8 && hi - lo > 0.5f; ++i) {
                float mid = (lo + hi) * 0.5f;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid;
            }
            size = lo;
        }
    }
    fitText_ = text;
    fitBox_ = box;
    fitFor_ = fontSize;
    fitResult_ = std::floor(size);
    return fitResult_;
}

void Text::DrawUI(RenderDevice& device, const UIRect& layout, float alpha) {
    Color c = DrawColor(alpha);
    if (text.empty() || fontSize <= 0 || c.a <= 0)
        return;
    const Rect& r = layout.rect;
    float scale = layout.PixelScale();
    if (scale <= 0)
        return;
    float size = FittedFontSize({r.w, r.h});
    float pixels = std::clamp(std::round(size * scale), 1.0f, kMaxPixels);
    TextStyle style = StyleAt(pixels, r.w * pixels / size);
    if (!texture_.Valid() || builtText_ != text || !(builtStyle_ == style) || builtDevice_ != &device) {
        texture_ = device.MakeText(text, style);
        builtText_ = text;
        builtStyle_ = style;
        builtDevice_ = &device;
    }
    if (!texture_)
        return;
    float k = size / pixels; // texture pixels to local units
    float w = float(texture_.Width()) * k, h = float(texture_.Height()) * k;
    float x = alignment == TextAlign::Left    ? r.x
              : alignment == TextAlign::Right ? r.x + r.w - w
                                              : r.x + (r.w - w) * 0.5f;
    float y = verticalAlignment == TextVerticalAlign::Top      ? r.y + r.h - h
              : verticalAlignment == TextVerticalAlign::Bottom ? r.y
                                                               : r.y + (r.h - h) * 0.5f;
    const Mat3& xf = layout.toScreen;
    Vec2 corners[4] = {xf.Apply({x, y}), xf.Apply({x + w, y}), xf.Apply({x + w, y + h}),
                       xf.Apply({x, y + h})};
    Color tint = HasEmoji() ? Color{1, 1, 1, c.a} : c;
    device.DrawTextureQuad(texture_, corners, tint);
}

} // namespace eng
