#pragma once

#include <string>

namespace eng {

/// Up to 32 named layers; "Default" is 0 and "UI" is 5. Unknown names get the next free number.
class Layers {
public:
    static int NameToLayer(const std::string& name);
    /// Looks a name up without adding it; -1 when unknown.
    static int Find(const std::string& name);
    static std::string LayerToName(int layer);
    /// A mask of the named layers.
    static unsigned Mask(std::initializer_list<const char*> names);
};

} // namespace eng
