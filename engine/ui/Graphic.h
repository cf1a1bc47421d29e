#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class RenderDevice;

/// Base of everything a canvas draws (images, texts). `color` tints; buttons add their state
/// tint on their target graphic. With `raycastTarget` the graphic's rectangle catches the pointer
/// (and blocks what lies below it).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Set by a Button on its target graphic: pressed and disabled looks. Not a template field.
    Color stateTint = Color::White();

    /// Colour to draw with under a group alpha of `alpha`.
    Color DrawColor(float alpha) const {
        Color c = color * stateTint;
        c.a *= alpha;
        return c;
    }
    /// Draws in `layout` (the canvas calls it in hierarchy order).
    virtual void DrawUI(RenderDevice& device, const UIRect& layout, float alpha) = 0;
    /// True when `screen` lies on the graphic.
    virtual bool Hit(const UIRect& layout, Vec2 screen) const { return layout.ContainsScreenPoint(screen); }

    static void Reflect(Fields<Graphic>& f);
};

} // namespace eng
