#include "puzzles/drag/DragPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"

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

void DragPointer::Follow(eng::GameObject* piece, eng::Vec3 diffPos, eng::Vec2 screen) {
    eng::Vec3 p;
    if (!piece || !ToWorld(screen, p))
        return;
    piece->transform.SetPosition(eng::Vec3(p.x - diffPos.x, p.y - diffPos.y, 0));
}

void DragPointer::Settle(eng::GameObject* piece) {
    if (piece && eng::PhysicsWorld2D::Alive())
        eng::PhysicsWorld2D::Get().RefreshTriggers(piece);
}
