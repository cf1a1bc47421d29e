#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {

/// Scales a canvas with the screen: the canvas is `referenceResolution` units big along the
/// matched axis. matchWidthOrHeight 0 matches the width, 1 the height, values between blend the
/// two logarithmically (so 0.5 treats a screen twice as wide as half as tall the same).
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactor(Vec2 screen) const;

    static void Reflect(Fields<CanvasScaler>& f);
};

} // namespace eng
