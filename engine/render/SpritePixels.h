#pragma once

#include "engine/core/Math.h"
#include "engine/platform/ImagePixels.h"

#include <memory>

namespace eng {

class Sprite;

/// A sprite's picture as pixels on the CPU, for cutting it and for stamping with its outline.
class SpritePixels {
public:
    /// Largest side a shape is rasterized at, and a cut picture is built at.
    static constexpr int kMaxSide = 1024;

    /// PNGs and emoji: their own pixels (shared, read once). Shapes: white with their coverage as
    /// alpha (edges anti-aliased), at their pixel size or at least `minWidth` × `minHeight` (for
    /// shapes drawn larger than that), at most kMaxSide; the renderer's colour tints both alike.
    /// Null when the picture cannot be read.
    static std::shared_ptr<const ImagePixels> Read(const Sprite& sprite, int minWidth = 0, int minHeight = 0);

    /// The pixel of a `width` × `height` picture stretched over `bounds` (a renderer's local
    /// rectangle, before flips) that lies under `local`. False when `local` is outside `bounds`.
    static bool PixelAt(int width, int height, Rect bounds, Vec2 local, int& x, int& y);
};

} // namespace eng
