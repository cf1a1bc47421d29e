#pragma once

#include "engine/core/Math.h"

namespace eng {

/// Size of the game view in pixels (the portrait area the game draws into, without letterbox bars).
/// The platform updates it when the window or its output size changes; until a platform exists it
/// reports the headless default 1080x1920 so layout code has sane numbers.
class Screen {
public:
    static int Width();
    static int Height();
    /// Area of the game view that is not covered by notches or rounded corners, in game-view
    /// pixels with origin bottom-left. On the desktop it is the whole view.
    static Rect SafeArea();

    static void Set(int width, int height);
};

} // namespace eng
