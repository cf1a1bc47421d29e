/*
 * Supplies the root layout for a UI tree and keeps the canvas registered with UISystem while it is
 * enabled. RootRect() depends on ScaleFactor(), which is worked out anew from the screen size on
 * each call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

namespace eng {

ML_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Add("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor() const {
    if (auto* s = gameObject->GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactor({float(Screen::Width()), float(Screen::Height())});
    return 1;
}

UIRect Canvas::RootRect() const {
    float s = ScaleFactor();
    UIRect r;
    // Children are laid out in canvas units and scaled to pixels: 1080 pixels at scale 0.5 make a
    // rectangle 2160 units wide.
    r.toScreen = Mat3::TRS({0, 0}, 0, {s, s});
    r.rect = {0, 0, float(Screen::Width()) / s, float(Screen::Height()) / s};
    return r;
}

bool Canvas::IsRootCanvas() const {
    return RectTransform::RootCanvasOf(gameObject) == this;
}

void Canvas::OnEnable() {
    UISystem::Get().Register(this);
}

void Canvas::OnDisable() {
    UISystem::Get().Unregister(this);
}

} // namespace eng
