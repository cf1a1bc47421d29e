#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

/// Where a search lens may rest: inside the view, below the question and above the banner, so a
/// lens let go near an edge can always be taken again.
struct LensRange {
    /// World units kept free at the sides, the bottom (banner) and the top (top bar and question).
    static constexpr float kSide = 0.7f, kBottom = 1.6f, kTop = 3.3f;

    static void Keep(eng::GameObject* lens) {
        eng::Camera* cam = eng::Camera::Main();
        if (!lens || !cam)
            return;
        eng::Rect view = cam->WorldView();
        eng::Vec3 p = lens->transform.Position();
        float x = std::clamp(p.x, view.x + kSide, view.x + view.w - kSide);
        float y = std::clamp(p.y, view.y + kBottom, view.y + view.h - kTop);
        if (x != p.x || y != p.y)
            lens->transform.SetPosition(eng::Vec3(x, y, p.z));
    }
};
