/*
 * Builds a line point by point and keeps picture and colliders in step. AddPoint drops points that
 * lie too close, then passes each accepted one to the list, a new circle collider, the renderer
 * and the edge. The setters for width and minimum distance belong before the first point, because
 * they shape how later points are taken. UsePhysics then decides whether the finished line moves
 * as a body.
 */
#include "puzzles/play/Line.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

ML_REGISTER_COMPONENT(Line);

void Line::Reflect(eng::Fields<Line>& f) {
    f.Add("lineRenderer", &Line::lineRenderer);
    f.Add("edgeCollider", &Line::edgeCollider);
    f.Add("rigidBody", &Line::rigidBody);
    f.Add("pointsMinDistance", &Line::pointsMinDistance);
    f.Add("circleColliderRadius", &Line::circleColliderRadius);
}

void Line::Awake() {
    // Colliders take the points in the object's space; the picture must too, or a line that falls
    // would leave its drawing behind.
    if (eng::LineRenderer* r = lineRenderer.Get())
        r->useWorldSpace = false;
}

void Line::AddPoint(eng::Vec2 newPoint) {
    // The count is tested first because the first point has no predecessor to measure from. With a
    // minimum of 0.1, a point 0.06 away is dropped and one 0.1 or more away is kept.
    if (pointsCount >= 1 && eng::Vec2::Distance(newPoint, GetLastPoint()) < pointsMinDistance)
        return;
    points.push_back(newPoint);
    ++pointsCount;

    auto* circle = gameObject->AddComponent<eng::CircleCollider2D>();
    circle->SetOffset(newPoint);
    // The radius is copied at this moment; changing the width later does not resize circles
    // already added.
    circle->SetRadius(circleColliderRadius);

    if (eng::LineRenderer* r = lineRenderer.Get()) {
        // The renderer needs room for the new point before its last position can be set.
        r->SetPositionCount(pointsCount);
        r->SetPosition(pointsCount - 1, eng::Vec3(newPoint, 0));
    }
    // The edge grows by the new segment only; it takes the whole list when it holds anything else
    // (its default pair before the second point).
    if (pointsCount > 1)
        if (eng::EdgeCollider2D* edge = edgeCollider.Get()) {
            // At the second point the whole list of two is set. At the third, pointsCount is 3 and
            // the edge holds 2, so only the new point is appended.
            if (edge->pointCount() == pointsCount - 1 && pointsCount > 2)
                edge->AddPoint(newPoint);
            else
                edge->SetPoints(points);
        }
}

eng::Vec2 Line::GetLastPoint() const {
    // With a renderer present this needs at least one point, or the index would be -1; AddPoint
    // checks that before calling.
    if (eng::LineRenderer* r = lineRenderer.Get())
        return r->GetPosition(pointsCount - 1).xy();
    return points.empty() ? eng::Vec2{} : points.back();
}

void Line::UsePhysics(bool usePhysics) {
    // A kinematic body ignores gravity and forces, which keeps a line in place while it is being
    // drawn.
    if (eng::Rigidbody2D* body = rigidBody.Get())
        body->SetBodyType(usePhysics ? eng::RigidbodyType2D::Dynamic : eng::RigidbodyType2D::Kinematic);
}

void Line::SetMass(float mass) {
    if (eng::Rigidbody2D* body = rigidBody.Get())
        body->SetMass(mass);
}

void Line::SetLineColor(const eng::Gradient& colorGradient) {
    if (eng::LineRenderer* r = lineRenderer.Get())
        r->colorGradient = colorGradient;
}

void Line::SetPointsMinDistance(float distance) {
    pointsMinDistance = distance;
}

void Line::SetLineWidth(float width) {
    if (eng::LineRenderer* r = lineRenderer.Get()) {
        r->startWidth = width;
        r->endWidth = width;
    }
    circleColliderRadius = width * 0.5f;
    if (eng::EdgeCollider2D* edge = edgeCollider.Get())
        edge->SetEdgeRadius(width * 0.5f);
}
