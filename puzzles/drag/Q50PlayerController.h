#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng

/// A figure that a revealed object can fall on. A solid hit by an object whose name contains
/// "PointCheckOverlap" puffs `dieEff`, hides both and reports whether this was the player's figure.
class Q50PlayerController : public eng::Component {
public:
    /// True for the player's figure, false for the enemy; set in the template.
    bool isPlayer = false;
    eng::Ref<eng::ParticleSystem> dieEff;
    eng::Ref<eng::SkeletonAnimation> anim;
    std::function<void(bool isPlayer)> collisionCallback;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    static void Reflect(eng::Fields<Q50PlayerController>& f);
};
