/*
 * Translates between pointer positions, the value and the anchors of the fill and handle. Pointer
 * events pass through ValueAt to SetValue, which clamps, redraws and then reports. LateUpdate sets
 * the anchors again each frame, so a value written straight to the field shows too, but without an
 * event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(Slider);

void Slider::Reflect(Fields<Slider>& f) {
    f.Add("fillRect", &Slider::fillRect);
    f.Add("handleRect", &Slider::handleRect);
    f.Add("minValue", &Slider::minValue);
    f.Add("maxValue", &Slider::maxValue);
    f.Add("value", &Slider::value);
    f.Add("interactable", &Slider::interactable);
}

float Slider::NormalizedValue() const {
    // An empty or reversed range gives 0 and avoids dividing by zero.
    return maxValue > minValue ? Clamp01((value - minValue) / (maxValue - minValue)) : 0;
}

void Slider::SetValueWithoutNotify(float v) {
    value = maxValue > minValue ? std::clamp(v, minValue, maxValue) : minValue;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging on past the end of the track reports nothing more.
    if (value != before)
        onValueChanged.Invoke(value);
}

const GameObject* Slider::Track() const {
    // The fill's parent is the track (a fill area inset from the ends), else the slider itself.
    if (RectTransform* f = fillRect.Get(); f && f->gameObject->Parent())
        return f->gameObject->Parent();
    if (RectTransform* h = handleRect.Get(); h && h->gameObject->Parent())
        return h->gameObject->Parent();
    return gameObject;
}

float Slider::ValueAt(Vec2 screen) const {
    // Without a layout or a width there is nothing to measure against, so the present value is
    // returned.
    auto track = RectTransform::Resolve(Track());
    if (!track || track->rect.w <= 0)
        return value;
    Vec2 local = track->ScreenToLocal(screen);
    // rect.x is the left edge seen from the pivot. On a track 200 wide with pivot 0.5, local x 50
    // gives (50 + 100) / 200 = 0.75, which is 7.5 in a range of 0 to 10.
    float t = Clamp01((local.x - track->rect.x) / track->rect.w);
    return Lerp(minValue, maxValue, t);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin = {0, 0};
        // The width comes from the anchors alone, so the fill keeps its share when the track is
        // resized.
        f->anchorMax = {t, 1};
        f->sizeDelta = {0, 0};
        f->anchoredPosition = {0, 0};
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
        h->anchoredPosition = {0, 0};
        // Only the height is reset; sizeDelta.x remains the handle's own width.
        h->sizeDelta.y = 0;
    }
}

void Slider::Awake() {
    // Brings the starting value into range without telling listeners.
    SetValueWithoutNotify(value);
}

void Slider::LateUpdate() {
    UpdateVisuals();
}

bool Slider::CanUse() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (CanUse())
        SetValue(ValueAt(e.position));
}

void Slider::OnBeginDrag(PointerEventData& e) {
    if (CanUse())
        SetValue(ValueAt(e.position));
}

void Slider::OnDrag(PointerEventData& e) {
    // Asked again on each event, so a slider disabled in mid-drag stops following the pointer.
    if (CanUse())
        SetValue(ValueAt(e.position));
}

} // namespace eng
