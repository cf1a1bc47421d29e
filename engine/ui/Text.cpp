#include "engine/ui/Text.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextRuns.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <map>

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

float Text::DrawScale(float pixelScale) const {
    if (pixelScale > 0)
        return pixelScale;
    auto layout = RectTransform::Resolve(gameObject);
    float scale = layout ? layout->PixelScale() : 0;
    return scale > 0 ? scale : 1;
}

Vec2 Text::BlockSize(float size, float width, float pixelScale) const {
    if (text.empty() || size <= 0)
        return {};
    // The pixels it is drawn with: fonts do not scale linearly, so a block is measured at the
    // size the screen will show, then brought back to canvas units.
    float scale = DrawScale(pixelScale);
    float pixels = std::clamp(std::round(size * scale), 1.0f, kMaxPixels);
    TextStyle s = StyleAt(pixels, width * pixels / size);
    s.color = Color::White();
    return TextRasterizer::Measure(text, s) * (size / pixels);
}

float Text::FittedFontSize(Vec2 box, float pixelScale) const {
    if (!bestFit || text.empty() || fontSize <= 0)
        return fontSize;
    float scale = DrawScale(pixelScale);
    if (fitText_ == text && fitBox_ == box && fitFor_ == fontSize && fitScale_ == scale)
        return fitResult_;
    auto remember = [&](float result) {
        fitText_ = text;
        fitBox_ = box;
        fitFor_ = fontSize;
        fitScale_ = scale;
        fitResult_ = result;
        return result;
    };
    // Within half a screen pixel: what is drawn is whole pixels.
    const float slack = 0.5f / scale;
    auto inBox = [&](Vec2 b) { return b.x <= box.x + slack && b.y <= box.y + slack; };
    Vec2 full = BlockSize(fontSize, box.x, scale);
    if (inBox(full))
        return remember(fontSize);
    // Each size is measured once: a new size means opening the font at it and laying out again.
    std::map<int, bool> known;
    auto fits = [&](int s) {
        auto [it, fresh] = known.try_emplace(s, false);
        if (fresh) {
            it->second = inBox(BlockSize(float(s), box.x, scale));
        }
        return it->second;
    };
    // Whole sizes, as drawn: the largest that fits, then, for wrapped text, a look at the sizes just
    // above (wrapping can make a larger size fit where a smaller one does not). The search starts
    // where the block's proportions at the authored size put the answer, so it measures a few.
    int lo = std::max(1, int(std::ceil(std::min(minFontSize, fontSize))));
    int hi = int(std::ceil(fontSize)) - 1;
    if (hi < lo)
        return remember(std::min(minFontSize, fontSize));
    float ratio = std::min(full.x > 0 ? box.x / full.x : 1.0f, full.y > 0 ? box.y / full.y : 1.0f);
    int guess = std::clamp(int(std::floor(fontSize * ratio)), lo, hi);
    if (fits(guess)) {
        lo = guess;
        while (lo < hi && fits(lo + 1))
            ++lo;
    } else if (!fits(lo)) {
        return remember(std::min(minFontSize, fontSize));
    } else {
        hi = guess - 1;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    for (int up = lo + 1; wrap && up <= lo + 3 && float(up) < fontSize; ++up)
        if (fits(up))
            lo = up;
    return remember(float(lo));
}

void Text::DrawUI(RenderDevice& device, const UIRect& layout, float alpha) {
    Color c = DrawColor(alpha);
    if (text.empty() || fontSize <= 0 || c.a <= 0)
        return;
    const Rect& r = layout.rect;
    float scale = layout.PixelScale();
    if (scale <= 0)
        return;
    float size = FittedFontSize({r.w, r.h}, scale);
    float pixels = std::clamp(std::round(size * scale), 1.0f, kMaxPixels);
    TextStyle style = StyleAt(pixels, r.w * pixels / size);
    const Texture& texture = texture_.Get(device, text, style, Time::frameCount);
    if (!texture)
        return;
    float k = size / texture_.BuiltSize(); // texture pixels to local units
    float w = float(texture.Width()) * k, h = float(texture.Height()) * k;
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
    device.DrawTextureQuad(texture, corners, tint);
}

} // namespace eng
