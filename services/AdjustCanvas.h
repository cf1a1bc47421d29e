#pragma once

#include "engine/core/Component.h"

/// Chooses how the canvas scaler on its object follows the screen, once, when it awakens:
/// screens squatter than 1.78 (height / width, AspectRatio) match the height, the others the width.
class AdjustCanvas : public eng::Component {
public:
    /// 1 (height) below 1.78, else 0 (width).
    static float MatchFor(float ratio) { return ratio < 1.78f ? 1.0f : 0.0f; }

    void Awake() override;
};
