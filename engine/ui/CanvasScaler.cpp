/*
 * Works out a canvas scale from the screen size and a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Reflect(Fields<CanvasScaler>& f) {
    f.Add("referenceResolution", &CanvasScaler::referenceResolution);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    // Sizes of zero or less have no usable logarithm or ratio.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float m = Clamp01(matchWidthOrHeight);
    // For 2160x1920 against 1080x1920, w is 1 and h is 0; a match of 0.5 gives 2^0.5, about 1.41.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(w, h, m));
}

} // namespace eng
