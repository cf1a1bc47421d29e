/*
 * Draws text as one textured quad in the world, and measures it without needing a screen.
 * StyleAt() turns the component's fields into a raster style for a given pixel size: measuring
 * uses a fixed size, while Draw() picks one from the on-screen scale. The texture is then scaled
 * back to local units, so its resolution does not decide how large the text appears. Whether the
 * text holds emoji decides if the colour goes into the texture or into the tint, so StyleAt() and
 * Draw() must agree on it.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextRuns.h"

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(TextMesh, Renderer);

namespace {
// Measuring without a screen uses this many pixels per world unit of font size.
constexpr float kMeasurePixels = 100;
// Limits texture size for very large text; beyond this the quad is stretched instead.
constexpr float kMaxPixels = 512;

// Scenarios read world texts like UI texts.
struct RegisterTextReader {
    // Runs while globals are being constructed, so the reader is registered without any call from
    // elsewhere. Returning nullopt tells an object without a TextMesh from one whose text is
    // empty.
    RegisterTextReader() {
        Automation::AddTextReader([](GameObject* obj) -> std::optional<std::string> {
            if (auto* t = obj ? obj->GetComponent<TextMesh>() : nullptr)
                return t->text;
            return std::nullopt;
        });
    }
} gRegisterTextReader;
} // namespace

void TextMesh::Reflect(Fields<TextMesh>& f) {
    f.Add("text", &TextMesh::text);
    f.Add("fontSize", &TextMesh::fontSize);
    f.Add("color", &TextMesh::color);
    f.Add("bold", &TextMesh::bold);
    f.Add("alignment", &TextMesh::alignment);
    f.Add("pivot", &TextMesh::pivot);
    f.Add("wrapWidth", &TextMesh::wrapWidth);
    f.Add("lineSpacing", &TextMesh::lineSpacing);
    f.Add("sortingOrder", &Renderer::sortingOrder);
}

TextStyle TextMesh::StyleAt(float pixelSize) const {
    TextStyle s;
    s.size = pixelSize;
    // Plain text is drawn white and tinted, so colour changes cost nothing; with emoji the colour
    // is baked into the letters so the pictures keep theirs.
    s.color = HasEmoji() ? Color{color.r, color.g, color.b, 1} : Color::White();
    s.bold = bold;
    s.align = alignment;
    // Converts the wrap width from local units to raster pixels: 5 units at fontSize 0.5 and 100
    // pixels gives 1000. Width and letters grow together, so lines break at much the same places
    // at different raster sizes.
    s.wrapWidth = wrapWidth > 0 && fontSize > 0 ? wrapWidth * pixelSize / fontSize : 0;
    s.lineSpacing = lineSpacing;
    return s;
}

bool TextMesh::HasEmoji() const {
    // Splitting the text into runs is repeated just when the text has changed, as this is asked
    // more than once per draw.
    if (emojiCheckedText_ != text) {
        emojiCheckedText_ = text;
        hasEmoji_ = false;
        for (const auto& c : TextRuns::Split(text, TextRuns::FontCoverage()))
            hasEmoji_ = hasEmoji_ || c.kind == TextRuns::Kind::Emoji;
    }
    return hasEmoji_;
}

Vec2 TextMesh::LocalSize() const {
    if (text.empty() || fontSize <= 0)
        return {};
    TextStyle style = StyleAt(kMeasurePixels);
    style.color = Color::White(); // colour does not change the size
    if (measuredText_ != text || !(measuredStyle_ == style)) {
        measuredText_ = text;
        measuredStyle_ = style;
        measuredSize_ = TextRasterizer::Measure(text, style) * (fontSize / kMeasurePixels);
    }
    return measuredSize_;
}

Rect TextMesh::LocalBounds() const {
    Vec2 s = LocalSize();
    // Places the pivot at the local origin, as sprites do.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect TextMesh::WorldBounds() const {
    Rect r = LocalBounds();
    if (!gameObject || (r.w == 0 && r.h == 0))
        return {};
    Mat3 m = transform().WorldMatrix();
    // Rotation can make any corner the extreme one, so the box is taken over all four.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void TextMesh::Draw(const RenderContext& ctx) {
    if (text.empty() || fontSize <= 0 || color.a <= 0)
        return;
    Mat3 xf = ctx.worldToScreen * transform().WorldMatrix();
    // Pixels per local unit on screen, from the transform's vertical axis.
    float scale = std::sqrt(xf.c * xf.c + xf.d * xf.d);
    // Rounding lets small scale changes keep the same raster size: fontSize 0.5 at 96 or 96.3
    // pixels per unit asks for 48 both times. The lower limit keeps tiny text from asking for size
    // 0.
    float pixels = std::clamp(std::round(fontSize * scale), 1.0f, kMaxPixels);
    // Compares the size before the clamp, so the pixel limit cannot hide the problem. The flag
    // keeps it to one warning per component instead of one per frame.
    if (fontSize * scale > float(ctx.device.Height()) && !warnedSize_) {
        warnedSize_ = true;
        Log::Warning(gameObject->Path(), ": text of fontSize ", fontSize,
                     " is taller than the screen (fontSize is in world units)");
    }
    TextStyle style = StyleAt(pixels);
    const Texture& texture = texture_.Get(ctx.device, text, style, Time::frameCount);
    if (!texture)
        return;
    // Divides by the size the texture was really built at rather than the one asked for, so the
    // quad is right even if they differ. With fontSize 0.5 and a texture built at 50, k is 0.01
    // and 200 pixels span 2 units.
    float k = fontSize / texture_.BuiltSize(); // texture pixels to local units
    float w = float(texture.Width()) * k, h = float(texture.Height()) * k;
    Rect r{-pivot.x * w, -pivot.y * h, w, h};
    Vec2 c[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x + r.w, r.y + r.h}),
                 xf.Apply({r.x, r.y + r.h})};
    // With emoji the letters already carry the colour from StyleAt(), so tinting again would
    // colour them twice and stain the pictures; just the fade is left to apply.
    Color tint = HasEmoji() ? Color{1, 1, 1, color.a} : color;
    ctx.device.DrawTextureQuad(texture, c, tint);
}

} // namespace eng
