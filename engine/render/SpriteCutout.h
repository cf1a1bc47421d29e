#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

/// Implemented next to `Component` by what cuts into its object's sprite (the destructible sprite):
/// while CutsSprite() is true, the object's SpriteRenderer draws its picture with this alpha
/// multiplied in.
class SpriteCutout {
public:
    struct Alpha {
        int width = 0;
        int height = 0;
        const uint8_t* values = nullptr; ///< width * height, 0..255, rows from the top of `area`
        Rect area;            ///< in the object's local space (no flips); outside it, nothing is cut
        uint64_t version = 0; ///< changes whenever the values do
    };

    virtual ~SpriteCutout() = default;
    virtual bool CutsSprite() const = 0;
    virtual Alpha CutoutAlpha() const = 0;
};

} // namespace eng
