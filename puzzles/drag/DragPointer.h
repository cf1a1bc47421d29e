#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace eng {
class GameObject;
struct PointerEventData;
} // namespace eng

/// Where the finger is in the world, for the drag pieces, and the steps every drag piece takes
/// with it.
struct DragPointer {
    /// The screen point (game-view pixels), taken as (x, y, 0), through the main camera. False
    /// (logged once) when there is no main camera.
    static bool ToWorld(eng::Vec2 screen, eng::Vec3& world);
    /// Puts `piece` under the finger at `screen`, keeping the grab offset `diffPos` (world z 0).
    static void Follow(eng::GameObject* piece, eng::Vec3 diffPos, eng::Vec2 screen);
    /// Where the centre of `box` (world) must go for the whole box to lie in the play area (the
    /// view less the top bar and the banner); a box larger than the area keeps its centre in.
    static eng::Vec2 KeepInPlay(const eng::Bounds& box);
    /// The world box of the piece's collider, or its position when it has none.
    static eng::Bounds BoxOf(const eng::GameObject* piece);
    /// At the finger's lift: brings the piece's trigger overlaps to where it lies now, so the
    /// drop is judged there and not where the last physics step saw it.
    static void Settle(eng::GameObject* piece);
    /// The end of a drag: the piece stays under the finger, or goes back to `dragStart` when a
    /// panel or advert opening over the level called the gesture off; then Settle.
    static void Lift(eng::GameObject* piece, eng::Vec3 diffPos, eng::Vec3 dragStart,
                     const eng::PointerEventData& e);
};
