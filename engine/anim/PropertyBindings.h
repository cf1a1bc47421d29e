#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace eng {

class GameObject;

/// How tweens and animation clips reach the colour and the picture of an object without knowing the
/// component that draws it. Drawing modules register a finder per component class (sprite renderer,
/// UI image, text); the first finder that answers wins, in registration order.
class PropertyBindings {
public:
    struct ColorAccess {
        std::function<Color()> get;
        std::function<void(Color)> set;
    };
    /// Answers the colour of `obj` when it carries the finder's component, else nullopt. The
    /// accessors must not outlive the object (callers re-find each time they write).
    using ColorFinder = std::function<std::optional<ColorAccess>(GameObject* obj)>;
    /// Shows the picture written as `spriteText` (the template form of a sprite) on `obj`; false
    /// when `obj` has no such component or the text names no picture.
    using SpriteSetter = std::function<bool(GameObject* obj, const std::string& spriteText)>;

    static void AddColorFinder(ColorFinder finder);
    static void AddSpriteSetter(SpriteSetter setter);

    static std::optional<ColorAccess> FindColor(GameObject* obj);
    static bool SetSprite(GameObject* obj, const std::string& spriteText);
};

} // namespace eng
