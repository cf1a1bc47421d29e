#include "puzzles/play/Q37DragController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "puzzles/drag/DragPointer.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Q37DragController);

namespace {
/// How far inside the view's edges the slider's centre stays, world units.
constexpr float kViewMargin = 0.6f;
} // namespace

void Q37DragController::Reflect(eng::Fields<Q37DragController>& f) {
    f.Add("isCheckCollision", &Q37DragController::isCheckCollision);
}

void Q37DragController::Start() {
    isDragging = false;
}

void Q37DragController::OnBeginDrag(eng::PointerEventData& e) {
    // From where the finger pressed, so the piece stays under the spot that was grabbed.
    eng::Vec3 p;
    if (!DragPointer::ToWorld(e.pressPosition, p))
        return;
    diffPos = p - transform().Position();
    isDragging = true;
}

void Q37DragController::OnDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    if (!isDragging || !DragPointer::ToWorld(e.position, p))
        return;
    eng::Vec3 at = transform().Position();
    float x = p.x - diffPos.x;
    // Kept on screen, so it can always be taken again.
    if (eng::Camera* cam = eng::Camera::Main()) {
        eng::Rect view = cam->WorldView();
        x = std::clamp(x, view.x + kViewMargin,
                       std::max(view.x + kViewMargin, view.x + view.w - kViewMargin));
    }
    transform().SetPosition(eng::Vec3(x, at.y, at.z));
}

void Q37DragController::OnEndDrag(eng::PointerEventData&) {
    isDragging = false;
}

void Q37DragController::OnDisable() {
    isDragging = false;
}

void Q37DragController::OnTriggerEnter2D(eng::Collider2D* other) {
    // Contact reports reach disabled components too; a disabled slider is finished.
    if (!isCheckCollision || !enabled() || !checkCollisionCallback || !other || !other->gameObject)
        return;
    CollisionCallback cb = checkCollisionCallback;
    cb(other->gameObject->name);
}
