/*
 * Maps linear progress to eased progress through a table of small functions indexed by the
 * enumeration's value. EaseValue clamps the input, rejects indexes outside the table and answers
 * both ends itself, so the curves matter only between 0 and 1.
 */
#include "engine/anim/Ease.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

// Sets the overshoot: InBack is negative while t is below kBack / (kBack + 1), about 0.63.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // The arcs join at height 1, since n / d² is 1: the second spans ±0.5 / d, giving 0.25 + 0.75.
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

using Curve = float (*)(float);

// One table, in the order of the enumeration.
constexpr std::array<Curve, static_cast<size_t>(Ease::Count)> kCurves = {
    [](float t) { return t; },
    [](float t) { return t * t; },
    [](float t) { return t * (2 - t); },
    [](float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; },
    [](float t) { return t * t * t; },
    [](float t) {
        float u = t - 1;
        return u * u * u + 1;
    },
    [](float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; },
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return std::sin(t * kPi / 2); },
    [](float t) { return -(std::cos(kPi * t) - 1) / 2; },
    [](float t) { return t * t * ((kBack + 1) * t - kBack); },
    [](float t) {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    },
    [](float t) {
        if (t < 0.5f) {
            float u = 2 * t;
            return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    },
    OutBounce,
    [](float t) {
        // At t = 1 the formula would give about 1.0005, hence the early return.
        if (t <= 0 || t >= 1)
            return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    },
};

} // namespace

float EaseValue(Ease ease, float t) {
    t = Clamp01(t);
    auto i = static_cast<size_t>(ease);
    // Count lands here and stays linear, as does a negative value, which becomes huge as size_t.
    if (i >= kCurves.size())
        return t;
    // Exact ends whatever the curve's rounding, so a finished tween lands on its target.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return kCurves[i](t);
}

} // namespace eng
