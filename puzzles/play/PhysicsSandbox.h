#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Collider2D;
class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace eng
class DragObject;
class LinesDrawer;

/// Wires the physics sandbox scene the way a level wires its pieces: the chick is dropped on its
/// nest (box overlap), the nest lights up while the chick touches it, a kept line plays the drawing
/// sound, the balloon bobs on a tween and the chicken cheers when the chick lands.
class PhysicsSandbox : public eng::Component {
public:
    eng::Ref<DragObject> piece;
    eng::Ref<eng::Collider2D> nest;
    eng::Ref<eng::SpriteRenderer> nestLook;
    eng::Ref<eng::ParticleSystem> sparkle;
    eng::Ref<eng::SkeletonAnimation> chicken;
    eng::Ref<LinesDrawer> drawer;
    eng::Ref<eng::GameObject> balloon;

    void Start() override;

    static void Reflect(eng::Fields<PhysicsSandbox>& f);

private:
    void Dropped();
};
