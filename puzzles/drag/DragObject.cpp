/*
 * Turns pointer events into a drag of the object and passes its start, its end and its contacts to
 * the callbacks a level has set. OnBeginDrag records the grab offset and the starting place,
 * OnDrag follows the finger with them, and OnEndDrag settles the piece before telling the level.
 * `isDragging` ties the three together: without a successful begin, the other two do nothing.
 */
#include "puzzles/drag/DragObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragPointer.h"

ML_REGISTER_COMPONENT(DragObject);

void DragObject::Reflect(eng::Fields<DragObject>& f) {
    f.Add("isCheckCollision", &DragObject::isCheckCollision);
}

void DragObject::SetDragCallback(Callback start, Callback finish, CollisionCallback checkCollision) {
    startDragCallback = std::move(start);
    finishDragCallback = std::move(finish);
    checkCollisionCallback = std::move(checkCollision);
}

void DragObject::Start() {
    isDragging = false;
}

void DragObject::OnBeginDrag(eng::PointerEventData& e) {
    // Measured from where the finger pressed, not where the drag threshold was crossed, so the
    // piece stays under the very spot that was grabbed.
    eng::Vec3 p;
    if (!DragPointer::ToWorld(e.pressPosition, p))
        return;
    diffPos = p - transform().Position();
    dragStart_ = transform().Position();
    if (startDragCallback)
        startDragCallback();
    // Reached only when the press could be turned into a world point, so a drag that failed to
    // begin moves nothing and reports no finish.
    isDragging = true;
}

void DragObject::OnDrag(eng::PointerEventData& e) {
    if (isDragging)
        DragPointer::Follow(gameObject, diffPos, e.position);
}

void DragObject::OnEndDrag(eng::PointerEventData& e) {
    if (!isDragging)
        return;
    isDragging = false;
    // Must come before the finish callback: it fixes the final position and refreshes the trigger
    // overlaps, and the level judges the drop by these.
    DragPointer::Lift(gameObject, diffPos, dragStart_, e);
    if (finishDragCallback)
        finishDragCallback();
}

void DragObject::OnTriggerEnter2D(eng::Collider2D* other) {
    Report(other, Contact::Enter);
}

void DragObject::OnTriggerStay2D(eng::Collider2D* other) {
    Report(other, Contact::Stay);
}

void DragObject::OnTriggerExit2D(eng::Collider2D* other) {
    Report(other, Contact::Exit);
}

void DragObject::Report(eng::Collider2D* other, Contact contact) {
    if (!isCheckCollision || !other || !other->gameObject || other->gameObject->name != "PointCheckOverlap" ||
        !checkCollisionCallback)
        return;
    // A copy: the level may replace its callbacks from inside this one.
    CollisionCallback cb = checkCollisionCallback;
    // Enter and Stay both report true; only Exit reports false.
    cb(gameObject->name, contact != Contact::Exit);
}
