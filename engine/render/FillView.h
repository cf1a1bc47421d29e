#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

/// Lets a backdrop (a full-width strip of sky, wall or ground) reach the edge of the camera's view on
/// screens taller than the scene was laid out for, so no band of bare background shows below the
/// ground or above the sky. The sprite only grows, on the sides asked for, from its own size.
///
/// Template fields: "down", "up" (which edges follow the view).
class FillView : public Component {
public:
    bool down = true;
    bool up = false;

    void Start() override;
    void LateUpdate() override;
    static void Reflect(Fields<FillView>& f);

private:
    void Fit(const Rect& view);

    bool taken_ = false;
    Vec2 ownSize_{};
    float shift_ = 0; ///< world y the object was moved by to grow
    Rect lastView_{};
};

} // namespace eng
