/*
 * Turns a box's size and offset into one polygon for the physics layer. SetSize only marks the
 * shape, and BuildShapes produces the corners when a rebuild asks for them.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(BoxCollider2D, Collider2D);

void BoxCollider2D::Reflect(Fields<BoxCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Add("size", &BoxCollider2D::size_);
}

void BoxCollider2D::SetSize(Vec2 s) {
    size_ = s;
    MarkDirty();
}

void BoxCollider2D::BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const {
    Vec2 h = size_ * 0.5f, o = offset();
    Shape s;
    s.kind = Shape::Kind::Polygon;
    // Size (2, 1) with offset (1, 0) gives (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5) before
    // `toBody`.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        s.points.push_back(toBody.Apply(o + corner));
    out.push_back(std::move(s));
}

} // namespace eng
