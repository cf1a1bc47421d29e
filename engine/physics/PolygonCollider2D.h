#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// A closed outline through `points` (local units, shifted by the offset), convex or not; concave or
/// many-sided outlines are split into convex pieces. Self-crossing outlines are not supported.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    static void Reflect(Fields<PolygonCollider2D>& f);

protected:
    void BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace eng
