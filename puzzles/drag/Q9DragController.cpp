/*
 * Turns pointer drags and trigger contacts into callbacks, which the owner sets with
 * SetDragCallback. A drag runs from OnBeginDrag through OnDrag to OnEndDrag, and isDragging makes
 * the last two ignore a drag that never began. Each new drag also lets one more stay contact
 * through Report. MoveToOriginal goes back to the place and scale that Start recorded, so Start
 * has to run first.
 */
#include "puzzles/drag/Q9DragController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragPointer.h"

ML_REGISTER_COMPONENT(Q9DragController);

void Q9DragController::Reflect(eng::Fields<Q9DragController>& f) {
    f.Add("anim", &Q9DragController::anim);
    f.Add("checkCollision", &Q9DragController::checkCollision);
}

void Q9DragController::SetDragCallback(IndexCallback start, IndexCallback finish,
                                       CollisionCallback collision) {
    startCallback = std::move(start);
    finishDragCallback = std::move(finish);
    collisionCallback = std::move(collision);
}

void Q9DragController::Start() {
    isDragging = false;
    // This becomes the goal of MoveToOriginal, so the piece must be at its home place when Start
    // runs.
    originalPos = transform().Position();
    eng::Vec2 s = transform().localScale;
    originalScale = {s.x, s.y, 1};
}

void Q9DragController::OnBeginDrag(eng::PointerEventData& e) {
    // Measured from where the finger pressed, not where the drag threshold was crossed, so the
    // piece stays under the very spot that was grabbed.
    eng::Vec3 p;
    // Without a world point isDragging is not set and neither the start nor the finish callback is
    // called for this drag.
    if (!DragPointer::ToWorld(e.pressPosition, p))
        return;
    isDragging = true;
    diffPos = p - transform().Position();
    dragStart_ = transform().Position();
    if (startCallback)
        startCallback(index);
    // Rearmed for each drag because a piece grabbed while already inside something gets no new
    // enter; its next stay reports that contact instead.
    firstCollision = true;
}

void Q9DragController::OnDrag(eng::PointerEventData& e) {
    if (isDragging)
        DragPointer::Follow(gameObject, diffPos, e.position);
}

void Q9DragController::OnEndDrag(eng::PointerEventData& e) {
    if (!isDragging)
        return;
    isDragging = false;
    // Lift comes before the finish callback, which therefore sees the piece where Lift left it.
    DragPointer::Lift(gameObject, diffPos, dragStart_, e);
    if (finishDragCallback)
        finishDragCallback(index);
}

void Q9DragController::MoveToOriginal(bool scale, Action moveFinish) {
    // A piece 5 units from home takes 0.5 s, and one 20 units away takes 2 s.
    float duration = eng::Vec3::Distance(transform().Position(), originalPos) * 0.1f;
    // If the piece is gone when the move completes, the animator step is skipped but moveFinish
    // still runs.
    eng::Ref<Q9DragController> self(this);
    eng::Tweener::Move(gameObject, originalPos, duration)
        ->OnComplete([self, moveFinish = std::move(moveFinish)] {
            if (Q9DragController* d = self.Get())
                d->EnableAnimator(true);
            if (moveFinish)
                moveFinish();
        });
    // Sharing the duration lets size and place arrive together.
    if (scale)
        eng::Tweener::Scale(gameObject, originalScale.xy(), duration);
}

void Q9DragController::EnableDrag(bool enable) {
    SetEnabled(enable);
}

void Q9DragController::EnableAnimator(bool enable) {
    if (eng::Animator* a = anim.Get())
        a->SetEnabled(enable);
}

void Q9DragController::OnTriggerEnter2D(eng::Collider2D* other) {
    Report(other, Contact::Enter);
}

void Q9DragController::OnTriggerStay2D(eng::Collider2D* other) {
    Report(other, Contact::Stay);
}

void Q9DragController::OnTriggerExit2D(eng::Collider2D* other) {
    Report(other, Contact::Exit);
}

void Q9DragController::Report(eng::Collider2D* other, Contact contact) {
    if (!checkCollision || !collisionCallback || !other || !other->gameObject)
        return;
    if (contact == Contact::Stay) {
        // The first stay spends the flag and later ones are dropped until the next drag. The flag
        // starts out true, so one stay can pass before any drag.
        if (!firstCollision)
            return;
        firstCollision = false;
    }
    // A copy: the level may replace its callbacks from inside this one.
    CollisionCallback cb = collisionCallback;
    cb(other->gameObject->name, contact != Contact::Exit);
}
