#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// An open polyline through `points` (local units, shifted by the offset), solid from both sides and
/// rounded by `edgeRadius`. Fewer than two distinct points make no shape. Extending the list keeps the
/// segments already there, so a line being drawn grows cheaply.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    /// Appends one point; only the new segment is built, whatever the length of the list.
    void AddPoint(Vec2 p);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() > 1 ? static_cast<int>(points_.size()) - 1 : 0; }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);
    static void Reflect(Fields<EdgeCollider2D>& f);

protected:
    void BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const override;
    bool BuildMoreShapes(const Mat3& toBody, std::vector<Shape>& out) const override;

private:
    /// Segments from point `from` on, continuing from the last built point.
    void BuildFrom(size_t from, const Mat3& toBody, std::vector<Shape>& out) const;

    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
    // Where the last build stopped, so appended points continue it.
    mutable size_t builtPoints_ = 0;
    mutable Vec2 builtLast_;
    mutable bool builtHave_ = false;
};

} // namespace eng
