#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace eng {

/// Size of the game view in pixels (the portrait area the game draws into, without letterbox bars).
/// The platform updates it when the window or its output size changes; until a platform exists it
/// reports the headless default 1080x1920 so layout code has sane numbers.
/// How far something drawn over the game (a bar, a banner) covers the view from its top and
/// bottom edges, in game-view pixels.
struct ScreenCover {
    float top = 0;
    float bottom = 0;
};

class Screen {
public:
    static int Width();
    static int Height();
    /// Area of the game view that is not covered by notches or rounded corners, in game-view
    /// pixels with origin bottom-left. On the desktop it is the whole view.
    static Rect SafeArea();

    static void Set(int width, int height);

    /// Registers what covers the view's edges; asked afresh each time the play area is wanted, so
    /// a cover that changes with the layout stays right. Returns an id for RemoveCover.
    static int AddCover(std::function<ScreenCover()> cover);
    static void RemoveCover(int id);
    /// The view less the largest cover of each edge: where the game's own pieces can be seen and
    /// reached (game-view pixels, origin bottom-left). Never less than a tenth of the height.
    static Rect PlayArea();
};

} // namespace eng
