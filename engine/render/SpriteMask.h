#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace eng {

/// An invisible shape that sprite renderers with a mask interaction are clipped by: those visible
/// inside show only where some mask covers them, those visible outside only where none does. The
/// shape is the sprite's outline: rectangles, rounded rectangles, circles and polygons as drawn
/// (concave polygons by their convex hull); pictures and emoji by their rectangle.
class SpriteMask : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    /// World size before the transform's scale; (0, 0) uses the sprite's own size.
    Vec2 size{0, 0};

    /// Masks active and enabled now, in the order they were enabled.
    static const std::vector<SpriteMask*>& Active();
    /// Convex outline, counter-clockwise, mapped through `toScreen` (world to pixels).
    std::vector<Vec2> Outline(const Mat3& toScreen) const;
    /// True when `world` lies inside the outline.
    bool Contains(Vec2 world) const;

    ~SpriteMask() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<SpriteMask>& f);
};

} // namespace eng
