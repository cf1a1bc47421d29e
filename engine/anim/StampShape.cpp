/*
 * Turns sprites into stamp shapes and answers how much of a shape covers a given point. FromSprite
 * maps outlines to geometric shapes in a unit square centred on zero, and pictures to an alpha
 * bitmap cached per pixel buffer. Coverage then tests points in that same square.
 */
#include "engine/anim/StampShape.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace eng {

namespace {

// Even-odd test: each edge crossed to the right of p flips the result. The first condition also
// skips horizontal edges, so b.y - a.y is not 0 in the division.
bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// A picture's alpha, made once per picture: stamps are often made every frame of a drag.
std::shared_ptr<const AlphaBitmap> PictureAlpha(const Sprite& sprite) {
    auto pixels = SpritePixels::Read(sprite);
    if (!pixels || !pixels->Valid())
        return nullptr;
    static std::mutex mutex;
    static std::map<const ImagePixels*,
                    std::pair<std::weak_ptr<const ImagePixels>, std::shared_ptr<AlphaBitmap>>>
        cache;
    std::lock_guard<std::mutex> lock(mutex);
    // Expired entries go before the lookup, because a new picture may be allocated at a freed
    // one's address and would otherwise get the old alpha. The weak pointer lets the pixels be
    // released.
    std::erase_if(cache, [](const auto& e) { return e.second.first.expired(); });
    auto& entry = cache[pixels.get()];
    if (!entry.second) {
        auto bitmap = std::make_shared<AlphaBitmap>();
        bitmap->width = pixels->width;
        bitmap->height = pixels->height;
        bitmap->alpha.resize(static_cast<size_t>(bitmap->width) * bitmap->height);
        for (size_t i = 0; i < bitmap->alpha.size(); ++i)
            bitmap->alpha[i] = pixels->rgba[i * 4 + 3];
        entry = {pixels, std::move(bitmap)};
    }
    return entry.second;
}

} // namespace

StampShape StampShape::FromSprite(const Sprite& sprite) {
    switch (sprite.kind) {
    case Sprite::Kind::Circle:
        return Circle();
    case Sprite::Kind::Rect:
    case Sprite::Kind::RoundedRect:
        return Box();
    case Sprite::Kind::Polygon: {
        // Points are pixels about the pivot: to the unit square of the sprite's box.
        std::vector<Vec2> unit;
        // Moves the origin from the pivot to the box centre. For width 100 and pivot x 0, off.x is
        // -50, so a point at x 0 becomes -0.5, the left edge.
        Vec2 size = sprite.pixelSize, off{(sprite.pivot.x - 0.5f) * size.x, (sprite.pivot.y - 0.5f) * size.y};
        if (size.x <= 0 || size.y <= 0)
            return Box();
        for (Vec2 p : sprite.points)
            unit.push_back({(p.x + off.x) / size.x, (p.y + off.y) / size.y});
        return Polygon(std::move(unit));
    }
    case Sprite::Kind::Image:
    case Sprite::Kind::Emoji:
        if (auto alpha = PictureAlpha(sprite))
            return Bitmap(std::move(alpha));
        break;
    }
    Log::Warning("stamp shape \"", sprite.name, "\": its pixels cannot be read, it stamps as a circle");
    return Circle();
}

float StampShape::Coverage(Vec2 u) const {
    switch (kind) {
    case Kind::Circle:
        return u.x * u.x + u.y * u.y <= 0.25f ? 1.0f : 0.0f;
    case Kind::Box:
        return std::fabs(u.x) <= 0.5f && std::fabs(u.y) <= 0.5f ? 1.0f : 0.0f;
    case Kind::Polygon:
        return points.size() >= 3 && InsidePolygon(points, u) ? 1.0f : 0.0f;
    case Kind::Bitmap: {
        if (!bitmap || !bitmap->Valid() || std::fabs(u.x) > 0.5f || std::fabs(u.y) > 0.5f)
            return 0;
        // The clamp handles the far edge: u.x = 0.5 at width 64 gives 64, which becomes 63. y is
        // flipped because rows run from the top, so u.y = 0.5 reads row 0.
        int x = std::clamp(static_cast<int>((u.x + 0.5f) * bitmap->width), 0, bitmap->width - 1);
        int y = std::clamp(static_cast<int>((0.5f - u.y) * bitmap->height), 0, bitmap->height - 1);
        return bitmap->At(x, y) / 255.0f;
    }
    }
    return 0;
}

} // namespace eng
