#include "services/AspectRatio.h"

#include "engine/platform/Screen.h"

#include <cfenv>
#include <cmath>

float AspectRatio::Of(int widthPixels, int heightPixels) {
    if (widthPixels <= 0)
        return 0;
    float ratio = float(heightPixels) / float(widthPixels);
    // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
    int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(double(ratio) * 100.0) / 100.0;
    std::fesetround(mode);
    return float(rounded);
}

float AspectRatio::Current() {
    return Of(eng::Screen::Width(), eng::Screen::Height());
}
