#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Sprite;

/// An 8-bit alpha picture, rows from the top (as textures are stored).
struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha; ///< width * height values, row-major from the top row

    uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
    bool Valid() const { return width > 0 && height > 0 && alpha.size() == size_t(width) * size_t(height); }
};

/// The shape a DestructibleSprite stamp removes, defined in a unit square centred on the stamp point
/// (-0.5..0.5 on both axes) and stretched to the stamp's size: a circle (ellipse), a box, a polygon
/// (points in that square, any winding), or an alpha bitmap covering the square (opacity = coverage).
struct StampShape {
    enum class Kind { Circle, Box, Polygon, Bitmap };
    Kind kind = Kind::Circle;
    std::vector<Vec2> points;
    std::shared_ptr<const AlphaBitmap> bitmap;

    static StampShape Circle() { return {Kind::Circle, {}, nullptr}; }
    static StampShape Box() { return {Kind::Box, {}, nullptr}; }
    static StampShape Polygon(std::vector<Vec2> unitPoints) {
        return {Kind::Polygon, std::move(unitPoints), nullptr};
    }
    static StampShape Bitmap(std::shared_ptr<const AlphaBitmap> b) {
        return {Kind::Bitmap, {}, std::move(b)};
    }

    /// The outline of a shape sprite: circle, rectangle (rounded ones too), polygon. Pictures (PNG,
    /// emoji) stamp with their own alpha as a bitmap over the square; one that cannot be read stamps
    /// as a circle, with a warning.
    static StampShape FromSprite(const Sprite& sprite);

    /// Coverage 0..1 at a point of the unit square's space.
    float Coverage(Vec2 unit) const;
};

} // namespace eng
