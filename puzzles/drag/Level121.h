#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/WeaponSeatEntry.h"

#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class Q50DragController;

/// Search with the lens: a hidden item it covers completely starts a half-second count, then the
/// item flies to the next free seat and that seat's tick grows. Filling every seat wins.
class Level121 : public LevelMapBase {
public:
    std::vector<WeaponSeatEntry> seats;
    eng::Ref<Q50DragController> dragObj;
    eng::Ref<eng::ParticleSystem> winEff;
    /// The hidden item being timed; none while the lens covers nothing completely.
    eng::Ref<eng::Collider2D> currentCollider;
    /// Seats filled (items landed and ticked).
    int32_t trueCount = 0;

    static constexpr float kFoundSeconds = 0.5f;

    void Start() override;
    /// Keeps the lens where it can be taken again.
    void LateUpdate() override;
    static void Reflect(eng::Fields<Level121>& f);

    /// The lens's box contains the whole box of `collider`.
    bool FullyContainsCheckPoint(const eng::Collider2D* collider) const;

private:
    void OnTrigger(eng::Collider2D* collider, bool enter);
    void SendToSeat(eng::Collider2D* collider);
    void SeatFilled();
    /// Seats already promised to an item in flight or landed; the next item takes the one after,
    /// so two items found in quick succession never share a seat.
    int claimed_ = 0;
};
