/*
 * Turns a polyline into rounded segments, either all at once or continuing from where the last
 * build stopped. Replacing the points or the radius asks for a full build, while AddPoint asks
 * only for the new part. Both ways run through BuildFrom, which remembers the number of points
 * consumed and the last one kept.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ShapeGeometry.h"

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(EdgeCollider2D, Collider2D);

void EdgeCollider2D::Reflect(Fields<EdgeCollider2D>& f) {
    f.Inherit<Collider2D>();
    f.Add("points", &EdgeCollider2D::points_);
    f.Add("edgeRadius", &EdgeCollider2D::edgeRadius_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    MarkDirty();
}

void EdgeCollider2D::SetEdgeRadius(float r) {
    edgeRadius_ = r;
    MarkDirty();
}

void EdgeCollider2D::AddPoint(Vec2 p) {
    points_.push_back(p);
    MarkGrown();
}

void EdgeCollider2D::BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const {
    // Forgets the previous end point; otherwise the new line would be joined to the old one.
    builtHave_ = false;
    out.reserve(out.size() + points_.size());
    BuildFrom(0, toBody, out);
}

bool EdgeCollider2D::BuildMoreShapes(const Mat3& toBody, std::vector<Shape>& out) const {
    // A list shorter than what was built cannot be a continuation, so the caller has to rebuild.
    if (builtPoints_ > points_.size())
        return false;
    BuildFrom(builtPoints_, toBody, out);
    return true;
}

void EdgeCollider2D::BuildFrom(size_t from, const Mat3& toBody, std::vector<Shape>& out) const {
    float r = std::fabs(edgeRadius_) * MaxScale(toBody);
    bool have = builtHave_;
    Vec2 last = builtLast_;
    for (size_t i = from; i < points_.size(); ++i) {
        Vec2 q = toBody.Apply(points_[i] + offset());
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            continue;
        // `last` stays put when a point is skipped, so many tiny steps still add up to a segment
        // once they pass the weld distance. Skipped non-finite points are bridged: (0, 0), (NaN,
        // 0), (1, 0) gives one segment.
        if (have && (q - last).SqrLength() < ShapeGeometry::kWeld * ShapeGeometry::kWeld)
            continue;
        if (have) {
            Shape s;
            s.kind = Shape::Kind::Segment;
            s.points = Shape::Points{last, q};
            s.radius = r;
            out.push_back(std::move(s));
        }
        last = q;
        have = true;
    }
    // Skipped points count as consumed too. `builtLast_` is in the body frame, so it only fits a
    // later call with the same `toBody`.
    builtPoints_ = points_.size();
    builtLast_ = last;
    builtHave_ = have;
}

} // namespace eng
