#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

/// Moves its UI panel out of a display cut-out: whenever the device's safe area (pixels) changes
/// and is shorter than the screen, the panel's anchored position becomes the safe area's corner
/// minus (0, OffsetYScale × 150). A full-height safe area changes nothing and is not stored.
class FixResolutionDevice : public eng::Component {
public:
    eng::Ref<eng::RectTransform> Panel;
    eng::Rect LastSafeArea{0, 0, 0, 0};
    float OffsetYScale = 1;

    void Refresh();
    eng::Rect GetSafeArea() const;
    void ApplySafeArea(eng::Rect r);

    void Awake() override;
    void Update() override;
    static void Reflect(eng::Fields<FixResolutionDevice>& f);
};
