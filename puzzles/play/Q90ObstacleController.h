#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace eng {
class ParticleSystem;
}

/// An obstacle moving onto the player: flies to `targetMove` in 6 s from its start; the first
/// collider that enters its trigger stops it (its effect plays, it disappears) and is reported as
/// the player (an object named "Player") or not.
class Q90ObstacleController : public eng::Component {
public:
    static constexpr float kMoveSeconds = 6;

    eng::Ref<eng::ParticleSystem> deadEff;
    eng::Ref<eng::GameObject> targetMove;
    std::function<void(bool isPlayer)> callback;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q90ObstacleController>& f);
};
