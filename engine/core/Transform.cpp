/*
 * Derives world values by walking up the parent chain on every call, with nothing cached, so a
 * changed ancestor shows at once. The x and y values go through 2D matrices, while z and rotation
 * are plain sums.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace eng {

Transform* Transform::Parent() const {
    GameObject* p = gameObject->Parent();
    return p ? &p->transform : nullptr;
}

Mat3 Transform::WorldMatrix() const {
    Mat3 m = LocalMatrix();
    // Each ancestor multiplies from the left, so the local matrix applies first and the root's
    // last.
    for (Transform* p = Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    float z = localPosition.z;
    for (Transform* p = Parent(); p; p = p->Parent())
        z += p->localPosition.z;
    Transform* p = Parent();
    Vec2 xy = p ? p->WorldMatrix().Apply(localPosition.xy()) : localPosition.xy();
    return {xy, z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    if (!p) {
        localPosition = world;
        return;
    }
    Vec2 xy = p->WorldMatrix().Inverse().Apply(world.xy());
    // z is only an offset: world 5 under a parent at 2 stores 3.
    localPosition = Vec3(xy, world.z - (p->Position().z));
}

float Transform::Rotation() const {
    float r = localRotation;
    for (Transform* p = Parent(); p; p = p->Parent())
        r += p->localRotation;
    return r;
}

// Under ancestors totalling 30 degrees, a world value of 90 stores 60.
void Transform::SetRotation(float worldDegrees) {
    Transform* p = Parent();
    localRotation = p ? worldDegrees - p->Rotation() : worldDegrees;
}

Vec2 Transform::LossyScale() const {
    Vec2 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y};
    return s;
}

} // namespace eng
