#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Renderer.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"

#include <vector>

namespace eng {

/// A thick polyline through its positions: width running from `startWidth` to `endWidth` and
/// colour along `colorGradient`, both by distance along the line.
class LineRenderer : public Renderer, public Drawable {
public:
    /// Points in world units; with `useWorldSpace` false they are local to the object's transform.
    std::vector<Vec3> positions;
    float startWidth = 0.1f; ///< world units
    float endWidth = 0.1f;
    Gradient colorGradient;
    bool useWorldSpace = true;
    bool loop = false;
    /// Segments of the rounded ends; 0 ends the line square.
    int numCapVertices = 0;

    int positionCount() const { return int(positions.size()); }
    /// Grows with copies of the last position (or the origin), or drops the last ones.
    void SetPositionCount(int count);
    /// Ignored (logged) for an index outside 0..positionCount-1.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

    /// Sets the gradient to run from `start` to `end`, alpha included.
    void SetColors(Color start, Color end) { colorGradient = Gradient::Between(start, end); }
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    /// Points in world space.
    std::vector<Vec2> WorldPoints() const;
    Rect WorldBounds() const override;

    void Draw(const RenderContext& context) override;
    static void Reflect(Fields<LineRenderer>& f);
};

} // namespace eng
