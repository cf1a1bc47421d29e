/*
 * Holds two process-wide lists of callbacks, one for colours and one for sprites, and asks them in
 * registration order until one answers.
 */
#include "engine/anim/PropertyBindings.h"

#include <vector>

namespace eng {

namespace {
std::vector<PropertyBindings::ColorFinder>& ColorFinders() {
    static std::vector<PropertyBindings::ColorFinder> list;
    return list;
}
std::vector<PropertyBindings::SpriteSetter>& SpriteSetters() {
    static std::vector<PropertyBindings::SpriteSetter> list;
    return list;
}
} // namespace

void PropertyBindings::AddColorFinder(ColorFinder finder) {
    // Calling an empty std::function throws, so it is never stored.
    if (finder)
        ColorFinders().push_back(std::move(finder));
}

void PropertyBindings::AddSpriteSetter(SpriteSetter setter) {
    if (setter)
        SpriteSetters().push_back(std::move(setter));
}

std::optional<PropertyBindings::ColorAccess> PropertyBindings::FindColor(GameObject* obj) {
    if (!obj)
        return std::nullopt;
    for (auto& f : ColorFinders())
        if (auto a = f(obj))
            return a;
    return std::nullopt;
}

bool PropertyBindings::SetSprite(GameObject* obj, const std::string& spriteText) {
    if (!obj)
        return false;
    // A false result does not end the search: a later setter may still accept the same object and
    // text.
    for (auto& s : SpriteSetters())
        if (s(obj, spriteText))
            return true;
    return false;
}

} // namespace eng
