/*
 * Turns a screen point into a world point and appends one hit for each collider Physics2D finds
 * there, with the sorting order and depth that rank it among other hits. A conversion set
 * beforehand takes the place of the main camera.
 */
#include "engine/physics/Physics2DRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {
// A function-local static is built on first use, so the setter works however early another static
// initialiser calls it.
std::function<Vec2(Vec2)>& Override() {
    static std::function<Vec2(Vec2)> convert;
    return convert;
}
} // namespace

void Physics2DRaycaster::SetScreenToWorld(std::function<Vec2(Vec2)> convert) {
    Override() = std::move(convert);
}

void Physics2DRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    Vec2 world;
    if (Override()) {
        world = Override()(screen);
    } else {
        Camera* cam = Camera::Main();
        if (!cam)
            return; // nothing is on screen without a camera
        world = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)).xy();
    }
    for (Collider2D* c : Physics2D::OverlapPointAll(world, eventMask)) {
        RaycastResult r;
        r.gameObject = c->gameObject;
        Renderer* ren = c->gameObject->GetComponentInParent<Renderer>();
        r.sortingOrder = ren ? ren->sortingOrder : 0;
        // Nearer the camera (smaller z) is on top, as the renderer draws it.
        r.depth = -c->gameObject->transform.Position().z;
        r.worldPosition = world;
        out.push_back(r);
    }
}

} // namespace eng
