#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

namespace eng {
class Collider2D;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace eng

/// A gauge: dragging sideways stretches the bar between its minimum and maximum, a tap nudges it
/// one step down, not at all or one step up at random. Only pushing it past the maximum wins;
/// exactly the maximum does not.
class Level133 : public LevelMapBase,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler,
                 public eng::IPointerClickHandler {
public:
    float maxPinValue = 1;
    eng::Color maxColor;
    float minPinValue = 0;
    eng::Color minColor;
    float valuePerTap = 0.1f;
    /// The bar: its local x scale is the value.
    eng::Ref<eng::SpriteRenderer> pinSprite;
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<eng::Collider2D> dragCollider;
    float pinValue = 0;
    /// Colour change per unit of value.
    eng::Color colorPerUnit;
    eng::Vec2 diffPos;
    bool isDraging = false;

    float PinValue() const { return pinValue; }
    /// Clamps to the range (above the maximum: clamps and wins), then scales and tints the bar.
    void SetPinValue(float v);

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnPointerClick(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Level133>& f);
};
