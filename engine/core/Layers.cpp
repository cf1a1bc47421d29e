/*
 * Keeps one process-wide table of 32 names in which the index is the layer number. Looking up a
 * new name through NameToLayer or Mask claims a free slot, so numbers depend on the order in which
 * names are first used.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace eng {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int Layers::Find(const std::string& name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name)
            return i;
    return -1;
}

int Layers::NameToLayer(const std::string& name) {
    if (name.empty())
        return -1;
    if (int i = Find(name); i >= 0)
        return i;
    auto& n = Names();
    // The search starts at 8, so the unnamed slots 3, 6 and 7 are not handed out.
    for (int i = 8; i < 32; ++i)
        if (n[i].empty()) {
            n[i] = name;
            return i;
        }
    Log::Error("too many layers; \"", name, "\" is not added");
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

unsigned Layers::Mask(std::initializer_list<const char*> names) {
    unsigned m = 0;
    // A name that gets no number adds no bit; "Default" and "UI" give 1 | 32 = 33.
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0)
            m |= 1u << l;
    return m;
}

} // namespace eng
