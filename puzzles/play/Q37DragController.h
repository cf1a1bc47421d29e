#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>
#include <string>

/// A sideways slider: a drag moves its object along x only, under the finger, and the names of
/// the colliders that enter its trigger are reported. A disabled slider takes no drags and
/// reports nothing.
class Q37DragController : public eng::Component,
                          public eng::IBeginDragHandler,
                          public eng::IDragHandler,
                          public eng::IEndDragHandler {
public:
    using CollisionCallback = std::function<void(const std::string&)>;

    bool isDragging = false;
    CollisionCallback checkCollisionCallback;
    /// Pointer (world, where it pressed) minus the object's position when the drag began.
    eng::Vec3 diffPos;
    /// Whether contacts are reported at all; set in the template.
    bool isCheckCollision = false;

    void SetCollisionCallback(CollisionCallback cb) { checkCollisionCallback = std::move(cb); }

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnDisable() override;
    static void Reflect(eng::Fields<Q37DragController>& f);
};
