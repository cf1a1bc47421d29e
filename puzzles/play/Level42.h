#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/SwipeDirection.h"

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng

class Q42PlayerController;
class SwipeController;

/// The ice maze: every swipe sends the player sliding until a wall stops it. Reaching the goal
/// wins; sliding onto the deadly spot loses.
class Level42 : public LevelMapBase {
public:
    eng::Ref<Q42PlayerController> playerController;
    eng::Ref<SwipeController> swipeController;
    /// Swipe tutorial, hidden at the first swipe; may be unset.
    eng::Ref<eng::GameObject> tutObj;
    eng::Ref<eng::Collider2D> checkPoint;
    /// May be unset: a maze without a deadly spot.
    eng::Ref<eng::Collider2D> losePoint;
    eng::Ref<eng::ParticleSystem> dieEff;

    void MovePlayer(SwipeDirection direction);
    void CheckTrigger(eng::Collider2D* collider);

    void Start() override;
    static void Reflect(eng::Fields<Level42>& f);
};
