#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

/// A straight line in world space; for 2D picking the direction is +z.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Orthographic camera looking along +z. Screen points are game-view pixels with origin bottom-left
/// (Screen::Width x Screen::Height); the camera's position is the centre of the view.
class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Among several enabled cameras the one with the highest depth is the main one.
    int depth = 0;

    /// The main camera: enabled, active, highest depth (the earliest enabled wins a tie); null when
    /// there is none.
    static Camera* Main();

    float Aspect() const;
    /// Visible area in world units.
    Vec2 ViewSize() const;
    Rect WorldView() const;
    /// Game-view pixels per world unit.
    float PixelsPerUnit() const;
    Mat3 WorldToScreenMatrix() const;
    Mat3 ScreenToWorldMatrix() const { return WorldToScreenMatrix().Inverse(); }

    /// z of the result is the distance in front of the camera (world z minus camera z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// z of `screen` is the distance in front of the camera; the result's z is camera z plus it.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<Camera>& f);
};

} // namespace eng
