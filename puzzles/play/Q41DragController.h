#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
} // namespace eng

/// The piggy bank: held, it follows the finger and ignores gravity, with its shadow sliding along
/// the ground below it; let go, it falls. Let go at or above the check point's height, it breaks at
/// its next collision and shows the broken bank and the coin; lower, it just lands.
class Q41DragController : public eng::Component,
                          public eng::IBeginDragHandler,
                          public eng::IDragHandler,
                          public eng::IEndDragHandler {
public:
    eng::Ref<eng::GameObject> shadowObj;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::SpriteRenderer> mainSprite;
    eng::Ref<eng::Collider2D> dragCollider;
    eng::Ref<eng::GameObject> brokenObj;
    eng::Ref<eng::GameObject> coinObj;
    /// Its height is the one to lift the bank to.
    eng::Ref<eng::GameObject> checkPoint;
    /// Set once the bank is let go high enough; never cleared.
    bool willBroken = false;
    bool isDragging = false;
    /// Pointer (world, where it pressed) minus the bank's position when the drag began.
    eng::Vec3 diffPos;

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    static void Reflect(eng::Fields<Q41DragController>& f);

private:
    void Break();
};
