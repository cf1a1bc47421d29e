#pragma once

#include "engine/core/Component.h"

#include <optional>

/// Fits the game camera on its object to the screen's shape once, when it awakens: sets the
/// target frame rate to 60 and picks the orthographic size for the aspect ratio (AspectRatio)
/// from a fixed table; other ratios keep the size set in the scene.
class AdjustCamera : public eng::Component {
public:
    /// The table's size for `ratio`, or nothing when the ratio is not in it.
    static std::optional<float> OrthographicSizeFor(float ratio);
    /// For a ratio the table does not list: the smallest size that still shows the whole play
    /// area the levels are laid out in (the 9:16 view at the table's 1.78 size), so a tall screen
    /// sees it all, with room above and below, and a short one sees its full height.
    static float WholeAreaSize(float ratio);

    void Awake() override;
};
