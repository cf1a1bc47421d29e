#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <optional>

namespace eng {

class Canvas;

/// Where a UI object lies: its rectangle in its own local canvas units (origin at its pivot) and
/// the matrix from those units to screen pixels (game view, origin bottom-left, y up).
struct UIRect {
    Mat3 toScreen;
    Rect rect;

    /// Axis-aligned bounds on screen, pixels.
    Rect ScreenBounds() const;
    Vec2 ScreenCenter() const { return toScreen.Apply(rect.Center()); }
    Vec2 ScreenToLocal(Vec2 screen) const { return toScreen.Inverse().Apply(screen); }
    bool ContainsScreenPoint(Vec2 screen) const { return rect.Contains(ScreenToLocal(screen)); }
    /// Screen pixels per local unit (from the vertical axis, so rotation does not change it).
    float PixelScale() const;
};

/// Layout of a UI object inside its parent's rectangle, in canvas units (reference pixels):
///   anchor corners = parent rect min + parent size × anchorMin / anchorMax
///   size           = (anchor corner distance) + sizeDelta
///   pivot point    = anchorMin corner + (corner distance) × pivot + anchoredPosition
/// The Transform's localPosition (x, y) adds to anchoredPosition (tweens move UI through it), and
/// its rotation and scale turn and scale the object around the pivot point.
/// An object inside a canvas without a RectTransform fills its parent (stretch-full).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};

    /// Layout of `obj` now; nothing when it has no Canvas above it (or on it).
    static std::optional<UIRect> Resolve(const GameObject* obj);
    /// One step down: where `child` lies inside `parent`'s layout.
    static UIRect Place(const UIRect& parent, const GameObject* child);
    /// The topmost enabled Canvas on `obj` or above it (the one that draws it), or null.
    static Canvas* RootCanvasOf(const GameObject* obj);

    std::optional<UIRect> Layout() const { return Resolve(gameObject); }
    /// Size of the rectangle in canvas units; sizeDelta when outside a canvas.
    Vec2 RectSize() const;
    /// Changes sizeDelta so the rectangle gets `size` with the present anchors.
    void SetSize(Vec2 size);
    /// Anchors 0..1, no size delta, no offset: fills the parent.
    void Stretch();

    static void Reflect(Fields<RectTransform>& f);
};

} // namespace eng
