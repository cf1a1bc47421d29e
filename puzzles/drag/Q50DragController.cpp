/*
 * Moves the piece with the pointer and, independently, passes on its trigger contacts. A drag
 * begins only when the press maps to a world point; without that, OnDrag and OnEndDrag do nothing.
 * Reports do not depend on isDragging, so contacts are passed on with or without a drag.
 */
#include "puzzles/drag/Q50DragController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragPointer.h"

ML_REGISTER_COMPONENT(Q50DragController);

void Q50DragController::Reflect(eng::Fields<Q50DragController>&) {}

void Q50DragController::SetDragCallback(TriggerCallback callback) {
    triggerCallback = std::move(callback);
}

void Q50DragController::Start() {
    isDragging = false;
}

void Q50DragController::OnBeginDrag(eng::PointerEventData& e) {
    // Measured from where the finger pressed, not where the drag threshold was crossed, so the
    // piece stays under the very spot that was grabbed.
    eng::Vec3 p;
    if (!DragPointer::ToWorld(e.pressPosition, p))
        return;
    // Pressing at x = 5 on a piece at x = 3 stores an offset of 2, kept for the whole drag.
    diffPos = p - transform().Position();
    dragStart_ = transform().Position();
    isDragging = true;
}

void Q50DragController::OnDrag(eng::PointerEventData& e) {
    if (isDragging)
        DragPointer::Follow(gameObject, diffPos, e.position);
}

void Q50DragController::OnEndDrag(eng::PointerEventData& e) {
    if (!isDragging)
        return;
    isDragging = false;
    DragPointer::Lift(gameObject, diffPos, dragStart_, e);
}

void Q50DragController::OnTriggerStay2D(eng::Collider2D* other) {
    Report(other, true);
}

void Q50DragController::OnTriggerExit2D(eng::Collider2D* other) {
    Report(other, false);
}

void Q50DragController::Report(eng::Collider2D* other, bool inside) {
    if (!triggerCallback || !other || !other->gameObject ||
        other->gameObject->name.find("PointCheckOverlap") == std::string::npos)
        return;
    // Called through a copy, so the callback may set a new one without destroying the function
    // that is running.
    TriggerCallback cb = triggerCallback;
    cb(other, inside);
}
