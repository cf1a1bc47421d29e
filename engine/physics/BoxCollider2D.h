#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

/// A rectangle of `size` (local units) centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    static void Reflect(Fields<BoxCollider2D>& f);

protected:
    void BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const override;

private:
    Vec2 size_{1, 1};
};

} // namespace eng
