/*
 * Wraps a bit set of layers that converts to and from a plain unsigned, and teaches the template
 * loader to read it from JSON. Names are resolved to bits while the template is compiled, so the
 * resulting setter only stores a finished number.
 */
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"

#include <string>

/// A set of layers, one bit each, for physics queries. In templates: a list of layer names
/// (["CantDrawOver"]) or the bits as a number.
struct LayerMask {
    unsigned value = 0;

    LayerMask() = default;
    LayerMask(unsigned bits) : value(bits) {}
    operator unsigned() const { return value; }
};

template <> struct eng::FieldCodec<LayerMask> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<LayerMask>& out) {
        unsigned bits = 0;
        if (j.is_number_unsigned()) {
            // The number is the mask itself, not a layer index: 5 selects layers 0 and 2.
            bits = static_cast<unsigned>(j.get<unsigned long long>());
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) {
                LoadContext::Scope scope(ctx, std::to_string(i));
                if (!j[i].is_string()) {
                    ctx.Error("expected a layer name");
                    return false;
                }
                int layer = Layers::NameToLayer(j[i].get<std::string>());
                // The mask has room for bits 0 to 31, and shifting by a value outside that range
                // would be undefined.
                if (layer < 0 || layer > 31) {
                    ctx.Error("no room for layer \"" + j[i].get<std::string>() + "\"");
                    return false;
                }
                // Layers 3 and 5 give 8 | 32 = 40. A repeated name changes nothing, and an empty
                // list leaves 0.
                bits |= 1u << layer;
            }
        } else {
            ctx.Error("expected a list of layer names or a number");
            return false;
        }
        out = [bits](LayerMask& d, const InstantiateContext&) { d.value = bits; };
        return true;
    }
};
