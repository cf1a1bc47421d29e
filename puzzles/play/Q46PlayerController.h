#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <functional>

/// The zombie's hit relay: a collision with an object on the "StampObj" layer (the bullets)
/// explodes and is reported; other collisions are ignored.
class Q46PlayerController : public eng::Component {
public:
    using CollisionCallback = std::function<void(eng::GameObject*)>;

    CollisionCallback collisionCallback;

    void SetCollisionCallback(CollisionCallback cb) { collisionCallback = std::move(cb); }

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    static void Reflect(eng::Fields<Q46PlayerController>& f);
};
