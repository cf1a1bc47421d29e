#include "engine/anim/StampShape.h"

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
