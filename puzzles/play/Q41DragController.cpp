/*
 * Hands the bank back and forth between physics and the finger. A drag makes the body kinematic
 * and places it by hand; release makes it dynamic again and arms willBroken if the bank is high
 * enough. The next collision then calls Break, which freezes the body, swaps the picture and
 * disables the component. isDragging gates the move and release steps, so a press that maps to no
 * world point leaves the body alone.
 */
#include "puzzles/play/Q41DragController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragPointer.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Q41DragController);

namespace {
/// How far inside the view's edges the bank's centre stays while held, world units.
constexpr float kViewMargin = 0.7f;
} // namespace

void Q41DragController::Reflect(eng::Fields<Q41DragController>& f) {
    f.Add("shadowObj", &Q41DragController::shadowObj);
    f.Add("rb", &Q41DragController::rb);
    f.Add("mainSprite", &Q41DragController::mainSprite);
    f.Add("dragCollider", &Q41DragController::dragCollider);
    f.Add("brokenObj", &Q41DragController::brokenObj);
    f.Add("coinObj", &Q41DragController::coinObj);
    f.Add("checkPoint", &Q41DragController::checkPoint);
}

void Q41DragController::Start() {
    willBroken = false;
    isDragging = false;
}

void Q41DragController::OnBeginDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    if (!DragPointer::ToWorld(e.pressPosition, p))
        return;
    isDragging = true;
    if (eng::Rigidbody2D* body = rb.Get()) {
        body->SetBodyType(eng::RigidbodyType2D::Kinematic);
        // A kinematic body keeps its velocity, so speed left from a fall would pull it away from
        // the finger.
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    // Pressed at x 2.0 with the bank at 1.5, the offset is 0.5; a pointer at 3.0 then puts the
    // bank at 2.5.
    diffPos = p - transform().Position();
}

void Q41DragController::OnDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    if (!isDragging || !DragPointer::ToWorld(e.position, p))
        return;
    eng::Vec2 at{p.x - diffPos.x, p.y - diffPos.y};
    // Kept on screen, so it can always be taken again.
    if (eng::Camera* cam = eng::Camera::Main()) {
        eng::Rect view = cam->WorldView();
        // The inner max keeps the upper bound from dropping below the lower, which std::clamp
        // requires. A view 1.0 wide starting at 0 gives 0.7 and 0.3, so both bounds become 0.7.
        at.x = std::clamp(at.x, view.x + kViewMargin,
                          std::max(view.x + kViewMargin, view.x + view.w - kViewMargin));
        at.y = std::clamp(at.y, view.y + kViewMargin,
                          std::max(view.y + kViewMargin, view.y + view.h - kViewMargin));
    }
    transform().SetPosition(eng::Vec3(at.x, at.y, 0));
    if (eng::GameObject* shadow = shadowObj.Get())
        shadow->transform.SetPosition(eng::Vec3(at.x, shadow->transform.Position().y, 0));
}

void Q41DragController::OnEndDrag(eng::PointerEventData&) {
    if (!isDragging)
        return;
    isDragging = false;
    if (eng::Rigidbody2D* body = rb.Get()) {
        body->SetBodyType(eng::RigidbodyType2D::Dynamic);
        // A body that fell asleep while held would otherwise hang in the air.
        body->WakeUp();
    }
    // Without a check point, letting go never arms the break.
    if (eng::GameObject* check = checkPoint.Get())
        if (transform().Position().y >= check->transform.Position().y)
            willBroken = true;
}

void Q41DragController::OnCollisionEnter2D(const eng::Collision2D&) {
    // Reports reach a disabled component too: a broken bank breaks once.
    if (!willBroken || !enabled())
        return;
    Break();
}

void Q41DragController::Break() {
    DragLevelKit::Sound(AudioType::Broken);
    if (eng::Rigidbody2D* body = rb.Get()) {
        // The collider goes off below, so a dynamic body would fall through the ground; kinematic
        // holds it where it broke.
        body->SetBodyType(eng::RigidbodyType2D::Kinematic);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    if (eng::SpriteRenderer* sprite = mainSprite.Get())
        sprite->SetEnabled(false);
    if (eng::Collider2D* c = dragCollider.Get())
        c->SetEnabled(false);
    SetEnabled(false);
    DragLevelKit::Show(brokenObj, true);
    DragLevelKit::Show(coinObj, true);
}
