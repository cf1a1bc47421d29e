#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// A screen-space UI layer drawn over the world. Its rectangle is the whole game view measured in
/// canvas units: screen pixels divided by the scale factor of a CanvasScaler on the same object
/// (1 without one). Root canvases (no enabled Canvas above them) are drawn and hit-tested in
/// order of sortingOrder, higher on top; within a canvas later siblings lie on top. A Canvas
/// nested in another is laid out and drawn as part of the outer one.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The layout every child is placed in.
    UIRect RootRect() const;
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<Canvas>& f);
};

} // namespace eng
