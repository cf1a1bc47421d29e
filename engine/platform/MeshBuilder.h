#pragma once

#include "engine/platform/Mesh.h"

#include <span>

namespace eng {

/// Appends the triangles of common shapes to a mesh. Shapes are given in their own space and
/// mapped through `xf` to game-view pixels; curve detail follows the size on screen.
class MeshBuilder {
public:
    /// `corners`: bottom-left, bottom-right, top-right, top-left. `uv` is the image area shown
    /// (x, y of its top-left in 0..1, y down, w, h); flips mirror it.
    static void AddQuad(Mesh& mesh, const Vec2 corners[4], Color color, Rect uv = {0, 0, 1, 1},
                        bool flipX = false, bool flipY = false);
    static void AddRect(Mesh& mesh, Rect rect, Color color, const Mat3& xf = {});
    /// `radius` is clamped to half the shorter side.
    static void AddRoundedRect(Mesh& mesh, Rect rect, float radius, Color color, const Mat3& xf = {});
    static void AddEllipse(Mesh& mesh, Vec2 center, Vec2 radii, Color color, const Mat3& xf = {});
    /// Convex or concave outline, either winding. Returns false when it has no area.
    static bool AddPolygon(Mesh& mesh, std::span<const Vec2> outline, Color color, const Mat3& xf = {});
    /// Thick line through the points, mitred joins (bevelled where very sharp). `capSegments` > 0
    /// rounds both ends with that many segments; `loop` closes the line.
    static void AddPolyline(Mesh& mesh, std::span<const LinePoint> points, bool loop = false,
                            int capSegments = 0, const Mat3& xf = {});

    /// Segments for an arc of `radians` with `radiusPixels` on screen.
    static int ArcSegments(float radiusPixels, float radians);
    /// Mean scale of `xf`, used to size curve detail and line widths.
    static float Scale(const Mat3& xf);
};

} // namespace eng
