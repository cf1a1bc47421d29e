/*
 * Keeps a list of enabled cameras for Main to choose from, and maps between world and screen. Both
 * directions rest on WorldToScreenMatrix, one using its inverse, while depth along z is carried
 * beside the matrix. A camera without a game object counts as sitting at the origin, unrotated.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <vector>

namespace eng {

ML_REGISTER_COMPONENT(Camera);

namespace {
// A function-local static is built on first use, so it is ready whenever a camera enables. It
// holds raw pointers that do not keep cameras alive.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::Reflect(Fields<Camera>& f) {
    f.Add("orthographicSize", &Camera::orthographicSize);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("depth", &Camera::depth);
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // A repeated OnEnable must not list the camera twice.
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

// Leaves the list even if OnDisable was not called before, so Main never meets a dangling pointer.
// Removing an unlisted camera does nothing.
Camera::~Camera() {
    OnDisable();
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The strict comparison keeps the earlier camera on equal depth.
Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Enabled())
        if (c->IsActiveAndEnabled() && (!best || c->depth > best->depth))
            best = c;
    return best;
}

float Camera::Aspect() const {
    return float(Screen::Width()) / float(Screen::Height());
}

Vec2 Camera::ViewSize() const {
    float h = 2 * orthographicSize;
    return {h * Aspect(), h};
}

Rect Camera::WorldView() const {
    Vec2 size = ViewSize();
    Vec2 c = gameObject ? transform().Position().xy() : Vec2{};
    float rot = gameObject ? transform().Rotation() : 0;
    if (rot != 0) {
        // Rotated view: the box around it.
        float r = rot * kDeg2Rad, cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
        // A 16 x 10 view turned by 90 degrees gets a 10 x 16 box.
        size = {size.x * cs + size.y * sn, size.x * sn + size.y * cs};
    }
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

float Camera::PixelsPerUnit() const {
    // The floor keeps a zero or negative size from dividing by zero or flipping the picture. At
    // size 5, a screen 1080 pixels high gives 108 pixels per unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return float(Screen::Height()) / (2 * size);
}

Mat3 Camera::WorldToScreenMatrix() const {
    float ppu = PixelsPerUnit();
    Vec2 pos = gameObject ? transform().Position().xy() : Vec2{};
    float rot = gameObject ? transform().Rotation() : 0;
    // screen = centre + ppu * R(-rot) * (world - pos)
    Mat3 view = Mat3::TRS({0, 0}, -rot, {ppu, ppu}) * Mat3::TRS(-pos, 0, {1, 1});
    return Mat3::TRS({float(Screen::Width()) / 2, float(Screen::Height()) / 2}, 0, {1, 1}) * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreenMatrix().Apply(world.xy());
    float camZ = gameObject ? transform().Position().z : 0;
    return {s.x, s.y, world.z - camZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = ScreenToWorldMatrix().Apply(screen.xy());
    float camZ = gameObject ? transform().Position().z : 0;
    return {w.x, w.y, camZ + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return {ScreenToWorldPoint(Vec3(screen, 0)), {0, 0, 1}};
}

} // namespace eng
