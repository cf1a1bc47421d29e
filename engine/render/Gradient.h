#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace eng {

/// Colour along a line, 0 at its start and 1 at its end: colour keys and alpha keys, each
/// interpolated linearly between neighbours and held beyond the first and last key.
struct Gradient {
    struct ColorKey {
        Color color; ///< alpha ignored; alpha comes from the alpha keys
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };
    std::vector<ColorKey> colorKeys{{Color::White(), 0}};
    std::vector<AlphaKey> alphaKeys{{1, 0}};

    Color Evaluate(float t) const;
    static Gradient Solid(Color c);
    /// `a` at the start to `b` at the end, alpha included.
    static Gradient Between(Color a, Color b);
    bool operator==(const Gradient&) const;
};

/// In templates: one colour ("#rrggbbaa" or [r, g, b, a]), a list of colours spread evenly, or
/// {"colorKeys": [{"color": c, "time": t}, ...], "alphaKeys": [{"alpha": a, "time": t}, ...]}.
template <> struct FieldCodec<Gradient> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<Gradient>& out);
};

} // namespace eng
