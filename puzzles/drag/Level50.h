#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class Collider2D;
}
class Q50DragController;
class Q50PlayerController;

/// Search with the lens: a hidden object it covers completely for half a second is revealed and
/// falls. Falling on the enemy wins, falling on the player's figure loses.
class Level50 : public LevelMapBase {
public:
    eng::Ref<Q50DragController> dragObj;
    eng::Ref<Q50PlayerController> playerController;
    eng::Ref<Q50PlayerController> enemyController;
    bool containCheckPoint = false;
    /// The hidden object being timed; none while the lens covers nothing completely.
    eng::Ref<eng::Collider2D> currentCollider;

    static constexpr float kRevealSeconds = 0.5f;

    void Start() override;
    /// Keeps the lens where it can be taken again.
    void LateUpdate() override;
    static void Reflect(eng::Fields<Level50>& f);

    /// The lens's box contains the whole box of `collider`.
    bool FullyContainsCheckPoint(const eng::Collider2D* collider) const;

private:
    void OnTrigger(eng::Collider2D* collider, bool enter);
    void Reveal(eng::Collider2D* collider);
    void CheckLevel(bool lose);
};
