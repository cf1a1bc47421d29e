#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

/// A search lens: follows the finger and reports the check areas it covers. Every physics step
/// brings a stays-inside report for each area whose name contains "PointCheckOverlap"; leaving an
/// area reports it once more with `inside` false. Entering alone reports nothing.
class Q50DragController : public eng::Component,
                          public eng::IBeginDragHandler,
                          public eng::IDragHandler,
                          public eng::IEndDragHandler {
public:
    using TriggerCallback = std::function<void(eng::Collider2D* area, bool inside)>;

    bool isDragging = false;
    /// Pointer (world, where it pressed) minus the position when the drag began.
    eng::Vec3 diffPos;
    TriggerCallback triggerCallback;

    void SetDragCallback(TriggerCallback callback);

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnTriggerStay2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    static void Reflect(eng::Fields<Q50DragController>& f);

private:
    /// Where the piece lay when the drag began: a called-off drag puts it back there.
    eng::Vec3 dragStart_;
    void Report(eng::Collider2D* other, bool inside);
};
