#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/SwipeDirection.h"

#include <functional>
#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng

/// The sliding maze player: a move sends it `speed` world units every 1/60 s of game time in one
/// direction until a flush wall (a contact of two points) ahead stops it. Sides where a wall
/// touches are blocked: a move towards one is refused, and so is a repeat of the last move.
/// Needs a box collider on a kinematic body with full kinematic contacts; walls are solid boxes,
/// goal and deadly spot triggers.
class Q42PlayerController : public eng::Component {
public:
    using TriggerCallback = std::function<void(eng::Collider2D*)>;

    /// World units per 1/60 s of game time while sliding.
    float speed = 0.2f;
    eng::Ref<eng::ParticleSystem> smokeEff;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::GameObject> idleSprite, winSprite, loseSprite;
    /// Sides on which a wall touches the player now (no duplicates).
    std::vector<SwipeDirection> collisionDirections;
    /// Unit axis vector while sliding, zero while still.
    eng::Vec2 velocity;
    /// Direction of the last accepted move; zero at start.
    eng::Vec2 lastVelocity;
    TriggerCallback triggerCallback;

    void SetTriggerAction(TriggerCallback cb) { triggerCallback = std::move(cb); }
    void MovePlayer(eng::Vec2 v);
    void StopMovement();
    void AddDirection(SwipeDirection d);
    void RemoveDirection(SwipeDirection d);
    bool HasDirection(SwipeDirection d) const;
    bool Sliding() const { return velocity.x != 0 || velocity.y != 0; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionStay2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    static void Reflect(eng::Fields<Q42PlayerController>& f);

private:
    /// The side ahead of a slide in `v`.
    static SwipeDirection Ahead(eng::Vec2 v);
    /// Stops and sets the player's leading edge on the wall's face: between two physics steps
    /// the slide may have gone a little into it.
    void StopAt(const eng::Collision2D& c);

    double pending_ = 0; ///< game time not yet turned into slide steps
};
