#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

/// Position, z-rotation (degrees) and scale of a scene object, local to its parent. World values are
/// computed through the parent chain; setting one converts back to local.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    GameObject* const gameObject;

    Vec3 localPosition{};
    float localRotation = 0; ///< degrees, counter-clockwise
    Vec2 localScale{1, 1};

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    void SetPosition(Vec2 world) { SetPosition(Vec3(world, Position().z)); }
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// Product of the scales up the chain (lossy under rotation, as usual).
    Vec2 LossyScale() const;

    Mat3 LocalMatrix() const { return Mat3::TRS(localPosition.xy(), localRotation, localScale); }
    Mat3 WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    Transform* Parent() const;
};

} // namespace eng
