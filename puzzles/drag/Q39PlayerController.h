#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace eng {
class Animator;
class Collider2D;
} // namespace eng

/// The catching bag: it bounces at whatever falls into its trigger and passes the collider on.
class Q39PlayerController : public eng::Component {
public:
    eng::Ref<eng::Animator> anim;
    std::function<void(eng::Collider2D* caught)> collisionCallback;

    void OnTriggerEnter2D(eng::Collider2D* other) override;

    static void Reflect(eng::Fields<Q39PlayerController>& f);
};
