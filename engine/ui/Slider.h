#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace eng {

/// A horizontal value bar from minValue (left) to maxValue (right). fillRect stretches from the
/// left of its parent (the fill area) to the value; handleRect sits at the value. Pressing or
/// dragging along the track sets the value; every change runs onValueChanged with the new value.
class Slider : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool interactable = true;

    UIEvent<float> onValueChanged;

    /// Clamped; reports only a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// value mapped to 0..1.
    float NormalizedValue() const;
    /// The value a pointer at `screen` asks for (along the track), clamped.
    float ValueAt(Vec2 screen) const;

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    static void Reflect(Fields<Slider>& f);

private:
    bool CanUse() const;
    void UpdateVisuals();
    const GameObject* Track() const;
};

} // namespace eng
