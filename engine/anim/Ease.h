#pragma once

#include "engine/core/Reflection.h"

namespace eng {

/// Easing curves for tweens: map linear progress 0..1 to eased progress (Back and Elastic overshoot).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
    Count
};

/// Eased progress for linear progress `t` (clamped to 0..1); every curve gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

template <> struct EnumNames<Ease> {
    static constexpr std::pair<const char*, Ease> names[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},   {"OutBounce", Ease::OutBounce}, {"OutElastic", Ease::OutElastic}};
};

} // namespace eng
