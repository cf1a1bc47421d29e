#pragma once

#include "engine/platform/Mesh.h"

#include <span>
#include <vector>

namespace eng {

/// Cuts triangle meshes by convex outlines, for sprite masks. Colours and texture coordinates are
/// interpolated at the cuts, so a cut picture looks exactly like the uncut one where it remains.
class MeshClipper {
public:
    /// Appends to `out` the parts of `in` inside the convex outline (either winding).
    static void KeepInside(const Mesh& in, std::span<const Vec2> convex, Mesh& out);
    /// Appends to `out` the parts of `in` outside the convex outline.
    static void KeepOutside(const Mesh& in, std::span<const Vec2> convex, Mesh& out);
    /// Convex hull (counter-clockwise) of the points, for masks given as arbitrary outlines.
    static std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
    /// Total area of the mesh's triangles.
    static float Area(const Mesh& mesh);
};

} // namespace eng
