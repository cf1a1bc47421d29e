#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"

#include <vector>

namespace eng {
class EdgeCollider2D;
class Rigidbody2D;
} // namespace eng

/// One drawn line: its accepted points, its look and its colliders (a circle at every point and
/// one edge through all of them). Points are world coordinates used unchanged in the object's
/// local space (the renderer is switched to local space too, so the drawing moves with the body),
/// so the line template sits at the world origin with unit scale and no rotation.
class Line : public eng::Component {
public:
    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Ref<eng::EdgeCollider2D> edgeCollider;
    eng::Ref<eng::Rigidbody2D> rigidBody;
    /// Accepted points in drawing order.
    std::vector<eng::Vec2> points;
    int pointsCount = 0;
    /// A new point closer than this (world units) to the last one is ignored.
    float pointsMinDistance = 0.1f;
    /// Radius of the circle collider at each point: half the line width.
    float circleColliderRadius = 0;

    /// Appends a point unless it lies closer than pointsMinDistance to the last one.
    void AddPoint(eng::Vec2 newPoint);
    /// The renderer's position at pointsCount - 1, as x and y.
    eng::Vec2 GetLastPoint() const;
    /// Dynamic body when true, kinematic when false.
    void UsePhysics(bool usePhysics);
    void SetMass(float mass);
    void SetLineColor(const eng::Gradient& colorGradient);
    void SetPointsMinDistance(float distance);
    /// Renderer width, circle radius and edge radius (the last two half the width).
    void SetLineWidth(float width);

    void Awake() override;

    static void Reflect(eng::Fields<Line>& f);
};
