/*
 * Turns a radius and an offset into one circle shape, rebuilt after SetRadius has marked it.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(CircleCollider2D, Collider2D);

void CircleCollider2D::Reflect(Fields<CircleCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Add("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    MarkDirty();
}

void CircleCollider2D::BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.points.push_back(toBody.Apply(offset()));
    // The sign of the radius is dropped and the result kept above zero: -0.5 at scale 2 gives 1,
    // and 0 gives 1e-4.
    s.radius = std::max(1e-4f, std::fabs(radius_) * MaxScale(toBody));
    out.push_back(std::move(s));
}

} // namespace eng
