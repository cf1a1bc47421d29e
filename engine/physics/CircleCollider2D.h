#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// A disc of `radius` (local units) around the offset; under uneven scale the larger factor applies.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    static void Reflect(Fields<CircleCollider2D>& f);

protected:
    void BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace eng
