#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {
class GameObject;
class Image;
} // namespace eng
class LevelMapBase;

/// The pick-confirming ring: grows in 0.3 s, then fills in a hundred steps over the length of the
/// cooldown sound while it plays, and reports on the first tick after it is full, hidden again.
/// The repeating timer's id is kept in the level's timerID so the level's end stops it.
struct CountdownRing {
    /// `done` runs once; with no cooldown clip it runs at once. The level must outlive
    /// the ring: the timer is killed when the level is destroyed.
    static void Run(LevelMapBase* level, eng::Ref<eng::GameObject> canvas, eng::Ref<eng::Image> fill,
                    std::function<void()> done);
    /// Puts the ring over a world point: a UI ring (RectTransform in a screen canvas) through the
    /// main camera, a world object directly (keeping its z).
    static void MoveOver(eng::GameObject* ring, eng::Vec3 world);
};
