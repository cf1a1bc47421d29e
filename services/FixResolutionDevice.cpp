/*
 * Keeps a UI panel aligned with the device's safe area. Awake finds or creates the panel's
 * transform, and Update then polls through Refresh, moving the panel only when the area differs
 * from the stored one.
 */
#include "services/FixResolutionDevice.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Screen.h"

ML_REGISTER_COMPONENT(FixResolutionDevice);

void FixResolutionDevice::Reflect(eng::Fields<FixResolutionDevice>& f) {
    f.Add("OffsetYScale", &FixResolutionDevice::OffsetYScale);
}

void FixResolutionDevice::Awake() {
    auto* rt = gameObject->GetComponent<eng::RectTransform>();
    if (!rt) {
        // A UI object without one fills its parent; an explicit stretch keeps that layout.
        rt = gameObject->AddComponent<eng::RectTransform>();
        rt->Stretch();
    }
    Panel = rt;
    Refresh();
}

void FixResolutionDevice::Update() {
    Refresh();
}

void FixResolutionDevice::Refresh() {
    eng::Rect safe = GetSafeArea();
    if (!(safe == LastSafeArea))
        ApplySafeArea(safe);
}

eng::Rect FixResolutionDevice::GetSafeArea() const {
    return eng::Screen::SafeArea();
}

void FixResolutionDevice::ApplySafeArea(eng::Rect r) {
    if (r.h >= float(eng::Screen::Height()))
        return;
    LastSafeArea = r;
    // With OffsetYScale 1, a corner of (0, 200) gives (0, 200 - 150) = (0, 50). A later change of
    // the scale shows only after the safe area changes.
    if (eng::RectTransform* p = Panel.Get())
        p->anchoredPosition = eng::Vec2{r.x, r.y} - eng::Vec2{0, OffsetYScale * 150};
}
