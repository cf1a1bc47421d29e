#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {

/// One corner of drawn geometry: position in game-view pixels (origin bottom-left, y up), colour
/// (multiplied with the texture, so it tints and fades), texture coordinate 0..1 with v = 0 at the
/// top of the image.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

/// Triangles: every three indices into `vertices` make one.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
};

/// A point of a thick line: its centre, full width and colour. Widths and colours are interpolated
/// along each segment.
struct LinePoint {
    Vec2 position;
    float width = 1;
    Color color;
};

} // namespace eng
