/*
 * Turns pointer events into a pressed look and an onClick call. OnPointerDown() stores the scale
 * and shrinks the object; Release(), reached from pointer up, OnDisable() and LateUpdate(),
 * restores it. ApplyTint() derives the colour from the current state, with disabled taking
 * precedence over pressed.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

ML_REGISTER_COMPONENT(Button);

void Button::Reflect(Fields<Button>& f) {
    f.Add("targetGraphic", &Button::targetGraphic);
    f.Add("interactable", &Button::interactable);
    f.Add("normalColor", &Button::normalColor);
    f.Add("pressedColor", &Button::pressedColor);
    f.Add("disabledColor", &Button::disabledColor);
    f.Add("disabledAlpha", &Button::disabledAlpha);
    f.Add("pressedScale", &Button::pressedScale);
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject);
}

void Button::Awake() {
    if (!targetGraphic)
        targetGraphic = gameObject->GetComponent<Graphic>();
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get())
        g->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::LateUpdate() {
    // The flag may change from anywhere (a panel, a CanvasGroup above); the look follows it.
    if (pressed_ && !IsInteractable())
        Release();
    ApplyTint();
}

void Button::Release() {
    // Without a press, restScale_ is stale ({1, 1} at first) and would overwrite the object's real
    // scale.
    if (!pressed_)
        return;
    pressed_ = false;
    transform().localScale = restScale_;
    ApplyTint();
}

void Button::OnDisable() {
    Release();
}

void Button::OnPointerDown(PointerEventData&) {
    // A second press while held must not store the shrunk scale: from 1 it would save 0.94 and
    // never return to 1.
    if (!IsInteractable() || pressed_)
        return;
    pressed_ = true;
    restScale_ = transform().localScale;
    transform().localScale = restScale_ * pressedScale;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    Release();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again because the button may have been disabled since the press.
    if (!IsInteractable() || !IsActiveAndEnabled())
        return;
    onClick.Invoke();
}

} // namespace eng
