#include "engine/anim/StampShape.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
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
        Vec2 size = sprite.pixelSize, off{(sprite.pivot.x - 0.5f) * size.x, (sprite.pivot.y - 0.5f) * size.y};
        if (size.x <= 0 || size.y <= 0)
            return Box();
        for (Vec2 p : sprite.points)
            unit.push_back({(p.x + off.x) / size.x, (p.y + off.y) / size.y});
        return Polygon(std::move(unit));
    }
    case Sprite::Kind::Image:
    case Sprite::Kind::Emoji:
        break;
    }
    Log::Warning("stamp shape \"", sprite.name, "\": pictures stamp as circles");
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
        int x = std::clamp(static_cast<int>((u.x + 0.5f) * bitmap->width), 0, bitmap->width - 1);
        int y = std::clamp(static_cast<int>((0.5f - u.y) * bitmap->height), 0, bitmap->height - 1);
        return bitmap->At(x, y) / 255.0f;
    }
    }
    return 0;
}

} // namespace eng
