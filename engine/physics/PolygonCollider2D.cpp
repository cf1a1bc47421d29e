/*
 * Turns a local outline into convex polygon shapes for the collider base class: the points are
 * carried into body space, cut into convex pieces, and each piece becomes one Shape.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ShapeGeometry.h"

namespace eng {

ML_REGISTER_COMPONENT(PolygonCollider2D, Collider2D);

void PolygonCollider2D::Reflect(Fields<PolygonCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Add("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    MarkDirty();
}

void PolygonCollider2D::BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const {
    std::vector<Vec2> outline;
    outline.reserve(points_.size());
    // The offset is added before the matrix, so toBody acts on it too.
    for (Vec2 p : points_)
        outline.push_back(toBody.Apply(p + offset()));
    std::vector<std::vector<Vec2>> pieces;
    ShapeGeometry::ConvexPieces(outline, pieces);
    for (auto& piece : pieces) {
        Shape s;
        s.kind = Shape::Kind::Polygon;
        s.points = piece;
        out.push_back(std::move(s));
    }
}

} // namespace eng
