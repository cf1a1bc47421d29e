/*
 * Holds one screen size and a registry of cover callbacks for the whole program, and works out
 * from them the area left free.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <map>

namespace eng {

namespace {
int gWidth = 1080;
int gHeight = 1920;
// Built on first use, so a cover can be added even during static initialisation.
std::map<int, std::function<ScreenCover()>>& Covers() {
    static std::map<int, std::function<ScreenCover()>> covers;
    return covers;
}
int gNextCover = 1;
} // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}
Rect Screen::SafeArea() {
    return {0, 0, float(gWidth), float(gHeight)};
}

void Screen::Set(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

int Screen::AddCover(std::function<ScreenCover()> cover) {
    int id = gNextCover++;
    Covers()[id] = std::move(cover);
    return id;
}

void Screen::RemoveCover(int id) {
    Covers().erase(id);
}

Rect Screen::PlayArea() {
    float w = float(gWidth), h = float(gHeight);
    float top = 0, bottom = 0;
    // A copy: a cover may be added or removed while the others are asked.
    auto covers = Covers();
    for (auto& [id, cover] : covers) {
        if (!cover)
            continue;
        ScreenCover c = cover();
        // Covers on one edge overlap, not stack: tops of 100 and 60 take 100.
        top = std::max(top, c.top);
        bottom = std::max(bottom, c.bottom);
    }
    float room = h - top - bottom;
    // Covers leaving under a tenth are overridden by a centred band: at height 1920, 1000 and 800
    // leave 120, so y runs 864 to 1056.
    if (room < h * 0.1f) {
        top = bottom = h * 0.45f;
        room = h * 0.1f;
    }
    return {0, bottom, w, room};
}

} // namespace eng
