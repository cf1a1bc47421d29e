#include "engine/platform/Screen.h"

namespace eng {

namespace {
int gWidth = 1080;
int gHeight = 1920;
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

} // namespace eng
