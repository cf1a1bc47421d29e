#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace eng {

/// A pressable control. A tap (press and release on the button without dragging) runs onClick.
/// While pressed it shrinks to pressedScale and tints its target graphic; when not interactable
/// (its own flag or a CanvasGroup above) it ignores the pointer, tints the target graphic with
/// disabledColor and fades its whole subtree to disabledAlpha.
/// Children such as "onObj" / "offObj" pictures forward their taps here.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    /// The graphic tinted by the states; the object's own graphic when null at Awake.
    Ref<Graphic> targetGraphic;
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.65f, 0.65f, 0.65f, 1};
    float disabledAlpha = 0.55f;
    float pressedScale = 0.94f;

    UIEvent<> onClick;

    /// Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    static void Reflect(Fields<Button>& f);

private:
    void Release();
    void ApplyTint();
    bool pressed_ = false;
    Vec2 restScale_{1, 1};
};

} // namespace eng
