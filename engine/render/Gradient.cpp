/*
 * Looks up a colour at a position along a gradient and reads gradients from template JSON. Colour
 * and alpha live in separate key lists, so each lookup walks both through one shared helper and
 * joins the results. The JSON reader reduces its three accepted forms to those same two lists,
 * then hands back a setter that copies the finished gradient. Lookup relies on keys sorted by
 * rising time: the reader checks or creates that order, but code that fills the lists directly
 * must keep it itself.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace eng {

namespace {

// Finds the first key at or after t and blends from the key before it. With keys at 0.2 and 0.6, t
// = 0.3 gives k = 0.25. Two keys at the same time form a hard step: exactly at that time the
// earlier key wins, and just past it the later one starts the next stretch.
template <class Key, class V, class Get>
V Sample(const std::vector<Key>& keys, float t, V fallback, Get get, V (*lerp)(V, V, float)) {
    if (keys.empty())
        return fallback;
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // A span too small to divide by reliably jumps straight to the later key.
            float k = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), k);
        }
    return get(keys.back());
}

Color LerpColor(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
float LerpFloat(float a, float b, float t) {
    return Lerp(a, b, t);
}

// Looks only at the first element, so [1, 0, 0] is one colour while a list of strings or of arrays
// is not. An empty array also fails here and gets its error from the list branch.
bool IsColorValue(const Json& j) {
    return j.is_string() || (j.is_array() && !j.empty() && j[0].is_number());
}

} // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Sample(
        colorKeys, t, Color::White(), [](const ColorKey& k) { return k.color; }, &LerpColor);
    // Overwrites whatever alpha the colour keys produced.
    c.a = Sample(
        alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; }, &LerpFloat);
    return c;
}

Gradient Gradient::Solid(Color c) {
    return Between(c, c);
}

Gradient Gradient::Between(Color a, Color b) {
    Gradient g;
    g.colorKeys = {{a, 0}, {b, 1}};
    g.alphaKeys = {{a.a, 0}, {b.a, 1}};
    return g;
}

// Compares key by key with exact floats, so two gradients that look alike but are keyed
// differently count as unequal.
bool Gradient::operator==(const Gradient& o) const {
    auto sameColors = std::equal(
        colorKeys.begin(), colorKeys.end(), o.colorKeys.begin(), o.colorKeys.end(),
        [](const ColorKey& a, const ColorKey& b) { return a.color == b.color && a.time == b.time; });
    auto sameAlphas = std::equal(
        alphaKeys.begin(), alphaKeys.end(), o.alphaKeys.begin(), o.alphaKeys.end(),
        [](const AlphaKey& a, const AlphaKey& b) { return a.alpha == b.alpha && a.time == b.time; });
    return sameColors && sameAlphas;
}

bool FieldCodec<Gradient>::Compile(const Json& j, LoadContext& ctx, Setter<Gradient>& out) {
    // Borrows the Color codec by running its setter at once on a local, so gradients accept the
    // same colour spellings as plain colour fields.
    auto readColor = [&](const Json& v, Color& c) {
        Setter<Color> set;
        if (!FieldCodec<Color>::Compile(v, ctx, set))
            return false;
        set(c, InstantiateContext{});
        return true;
    };
    Gradient g;
    if (IsColorValue(j)) {
        Color c;
        if (!readColor(j, c))
            return false;
        g = Gradient::Solid(c);
    } else if (j.is_array()) {
        if (j.empty()) {
            ctx.Error("a gradient needs at least one colour");
            return false;
        }
        // Removes the default keys, which would otherwise stay ahead of the ones read here.
        g.colorKeys.clear();
        g.alphaKeys.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope scope(ctx, std::to_string(i));
            Color c;
            if (!readColor(j[i], c))
                return false;
            // Three colours land at 0, 0.5 and 1. A single colour is handled apart because the
            // division would be by zero.
            float t = j.size() == 1 ? 0.0f : float(i) / float(j.size() - 1);
            g.colorKeys.push_back({c, t});
            g.alphaKeys.push_back({c.a, t});
        }
    } else if (j.is_object()) {
        // A list that is left out keeps its default key: an object with only "alphaKeys" fades
        // plain white.
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope scope(ctx, it.key());
            bool colors = it.key() == "colorKeys";
            if (!colors && it.key() != "alphaKeys") {
                ctx.Error("unknown field");
                return false;
            }
            if (!it.value().is_array() || it.value().empty()) {
                ctx.Error("expected a list of keys");
                return false;
            }
            if (colors)
                g.colorKeys.clear();
            else
                g.alphaKeys.clear();
            // Starts below 0 so that a first key at time 0 passes. Equal times pass too, which
            // permits hard steps.
            float last = -1;
            for (size_t i = 0; i < it.value().size(); ++i) {
                LoadContext::Scope keyScope(ctx, std::to_string(i));
                const Json& key = it.value()[i];
                const char* valueName = colors ? "color" : "alpha";
                if (!key.is_object() || !key.contains(valueName) || !key.contains("time") ||
                    key.size() != 2 || !key["time"].is_number()) {
                    ctx.Error(std::string("expected {\"") + valueName + "\": ..., \"time\": t}");
                    return false;
                }
                float t = key["time"].get<float>();
                if (t < last || t < 0 || t > 1) {
                    ctx.Error("key times must rise within 0..1");
                    return false;
                }
                last = t;
                if (colors) {
                    Color c;
                    LoadContext::Scope valueScope(ctx, "color");
                    if (!readColor(key["color"], c))
                        return false;
                    g.colorKeys.push_back({c, t});
                } else {
                    if (!key["alpha"].is_number()) {
                        ctx.Error("expected a number for alpha");
                        return false;
                    }
                    g.alphaKeys.push_back({key["alpha"].get<float>(), t});
                }
            }
        }
    } else {
        ctx.Error("expected a colour, a list of colours or an object of keys");
        return false;
    }
    // The setter owns its copy, so it outlives this call and gives each target separate key lists.
    out = [g](Gradient& d, const InstantiateContext&) { d = g; };
    return true;
}

} // namespace eng
