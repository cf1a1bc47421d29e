#include "puzzles/drag/DragPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <algorithm>

bool DragPointer::ToWorld(eng::Vec2 screen, eng::Vec3& world) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) {
        static bool warned = false;
        if (!warned)
            eng::Log::Warning("drag: no main camera, pointer ignored");
        warned = true;
        return false;
    }
    world = cam->ScreenToWorldPoint(eng::Vec3(screen, 0));
    return true;
}

namespace {
/// `lo`..`hi` is where the box's centre may go so its half size `ext` stays in; a box larger
/// than the room keeps only its centre in.
float Keep(float centre, float ext, float lo, float hi) {
    if (hi - lo < ext * 2)
        return std::clamp(centre, lo, hi);
    return std::clamp(centre, lo + ext, hi - ext);
}
} // namespace

eng::Vec2 DragPointer::KeepInPlay(const eng::Bounds& box) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return box.center;
    eng::Rect area = eng::Screen::PlayArea();
    eng::Vec3 lo = cam->ScreenToWorldPoint(eng::Vec3(area.x, area.y, 0));
    eng::Vec3 hi = cam->ScreenToWorldPoint(eng::Vec3(area.x + area.w, area.y + area.h, 0));
    return {Keep(box.center.x, box.extents.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
            Keep(box.center.y, box.extents.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y))};
}

eng::Bounds DragPointer::BoxOf(const eng::GameObject* piece) {
    if (!piece)
        return {};
    eng::Collider2D* c = piece->GetComponent<eng::Collider2D>();
    return c && c->IsActiveAndEnabled() ? c->bounds() : eng::Bounds{piece->transform.Position().xy(), {}};
}

void DragPointer::Follow(eng::GameObject* piece, eng::Vec3 diffPos, eng::Vec2 screen) {
    eng::Vec3 p;
    if (!piece || !ToWorld(screen, p))
        return;
    eng::Vec2 from = piece->transform.Position().xy();
    // The whole piece stays in the part of the view nothing covers (top bar, banner), so it can
    // always be seen and picked up again.
    eng::Bounds box = BoxOf(piece);
    eng::Vec2 off = box.center - from;
    box.center = eng::Vec2{p.x - diffPos.x, p.y - diffPos.y} + off;
    eng::Vec2 to = KeepInPlay(box) - off;
    piece->transform.SetPosition(eng::Vec3(to.x, to.y, 0));
}

void DragPointer::Lift(eng::GameObject* piece, eng::Vec3 diffPos, eng::Vec3 dragStart,
                       const eng::PointerEventData& e) {
    // Called off: no drop where the finger was.
    if (e.cancelled)
        piece->transform.SetPosition(dragStart);
    else
        Follow(piece, diffPos, e.position);
    Settle(piece);
}

void DragPointer::Settle(eng::GameObject* piece) {
    if (piece && eng::PhysicsWorld2D::Alive())
        eng::PhysicsWorld2D::Get().RefreshTriggers(piece);
}
