#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace eng {
class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;
} // namespace eng

/// A character a drawn line can hit: when a collider of a "Line(Clone)" object enters its trigger
/// it plays `deadEff`, hides its picture and reports whether it was the one to spare (`isZebra`).
class Q34PlayerController : public eng::Component {
public:
    /// True for the character that must not be hit.
    bool isZebra = false;
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<eng::SpriteRenderer> sprite;
    eng::Ref<eng::ParticleSystem> deadEff;
    std::function<void(bool isZebra)> callback;

    void SetCollisionAction(std::function<void(bool)> cb) { callback = std::move(cb); }

    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q34PlayerController>& f);
};
