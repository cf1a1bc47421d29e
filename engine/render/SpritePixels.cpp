/*
 * Supplies a sprite's picture as RGBA pixels and finds which pixel lies under a local point.
 * Pictures and emoji come from ImagePixels, while shapes are rasterized here by testing sample
 * points against their geometry and storing the covered share as alpha. Geometry has y pointing up
 * but pixel rows run from the top, so both the rasterizer and the lookup turn y over.
 */
#include "engine/render/SpritePixels.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Even-odd test: counts the edges crossed by a ray going right from `p`. The uneven comparison
// (one end above, the other not) counts a shared corner once and skips horizontal edges, which
// would divide by zero. In a square from (0, 0) to (10, 10), the point (5, 5) crosses just the
// edge at x = 10, so it is inside.
bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Whether a point of the shape's pixel box (origin bottom-left, y up) is covered.
bool Covers(const Sprite& s, float w, float h, Vec2 p) {
    switch (s.kind) {
    case Sprite::Kind::Circle: {
        float dx = (p.x - w / 2) / (w / 2), dy = (p.y - h / 2) / (h / 2);
        return dx * dx + dy * dy <= 1;
    }
    case Sprite::Kind::RoundedRect: {
        // Limiting the radius to half the shorter side keeps the bounds of the next two clamps in
        // order, which std::clamp requires.
        float r = std::clamp(s.cornerRadius, 0.0f, std::min(w, h) / 2);
        // The nearest point of the rectangle shrunk by `r`; the shape is everything within `r` of
        // it. For a 100x100 box with r = 20, (5, 5) is nearest to (20, 20) and 15² + 15² = 450
        // exceeds 400, so it lies outside the corner; (10, 10) gives 200 and is covered.
        float cx = std::clamp(p.x, r, w - r), cy = std::clamp(p.y, r, h - r);
        float dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy <= r * r;
    }
    case Sprite::Kind::Polygon:
        // Points are around the pivot.
        return s.points.size() >= 3 && InsidePolygon(s.points, {p.x - s.pivot.x * w, p.y - s.pivot.y * h});
    case Sprite::Kind::Rect:
    case Sprite::Kind::Image:
    case Sprite::Kind::Emoji:
        break;
    }
    return true;
}

std::shared_ptr<const ImagePixels> Rasterize(const Sprite& s, int minWidth, int minHeight) {
    // Sizes that are not finite cannot be rounded to a pixel count, and a zero size would break
    // the divisions in Covers().
    if (!std::isfinite(s.pixelSize.x) || !std::isfinite(s.pixelSize.y) || s.pixelSize.x <= 0 ||
        s.pixelSize.y <= 0)
        return nullptr;
    auto out = std::make_shared<ImagePixels>();
    // The minimum raises each side on its own: a 100x100 shape asked for at least 400x50 becomes
    // 400x100. A side that rounds to 0 still gets one pixel.
    out->width = std::clamp(std::max(static_cast<int>(std::lround(s.pixelSize.x)), minWidth), 1,
                            SpritePixels::kMaxSide);
    out->height = std::clamp(std::max(static_cast<int>(std::lround(s.pixelSize.y)), minHeight), 1,
                             SpritePixels::kMaxSide);
    // Starts as opaque white; the loop below rewrites just the alpha byte.
    out->rgba.assign(size_t(out->width) * size_t(out->height) * 4, 255);
    // Sample positions are in the sprite's own pixels whatever size the raster has.
    float w = s.pixelSize.x, h = s.pixelSize.y;
    float sx = w / out->width, sy = h / out->height;
    constexpr int kSub = 4;
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            int hits = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on both axes. Subtracting
                    // from `h` makes row 0 the top of the shape.
                    Vec2 p{(x + (i + 0.5f) / kSub) * sx, h - (y + (j + 0.5f) / kSub) * sy};
                    hits += Covers(s, w, h, p);
                }
            // 16 hits give 255 and 8 give 127, as the division drops the fraction.
            out->rgba[(size_t(y) * size_t(out->width) + size_t(x)) * 4 + 3] =
                static_cast<uint8_t>(hits * 255 / (kSub * kSub));
        }
    return out;
}

} // namespace

std::shared_ptr<const ImagePixels> SpritePixels::Read(const Sprite& sprite, int minWidth, int minHeight) {
    switch (sprite.kind) {
    case Sprite::Kind::Image:
        return ImagePixels::FromFile(sprite.file);
    case Sprite::Kind::Emoji:
        return ImagePixels::FromEmoji(sprite.glyph);
    default:
        return Rasterize(sprite, minWidth, minHeight);
    }
}

bool SpritePixels::PixelAt(int width, int height, Rect b, Vec2 p, int& x, int& y) {
    // Written as !(b.w > 0) so that a NaN size is refused too. On failure `x` and `y` keep their
    // old values.
    if (width <= 0 || height <= 0 || !(b.w > 0) || !(b.h > 0) || p.x < b.x || p.y < b.y || p.x > b.x + b.w ||
        p.y > b.y + b.h)
        return false;
    // The far edges belong to the bounds, and there the product equals the full width or height;
    // the clamp brings it back to the last pixel. For bounds from -0.5 to 0.5 and a 100x100
    // picture, (0.25, 0.25) gives x = 75 and y = 25.
    x = std::clamp(static_cast<int>((p.x - b.x) / b.w * width), 0, width - 1);
    y = std::clamp(static_cast<int>((b.y + b.h - p.y) / b.h * height), 0, height - 1);
    return true;
}

} // namespace eng
