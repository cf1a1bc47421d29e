#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragObject.h"

/// A draggable piece with its index in the level's list and its target (a collider that also
/// carries a sprite renderer).
struct ChickenEntry {
    /// Set by the level when it starts.
    int index = 0;
    eng::Ref<DragObject> drag;
    eng::Ref<eng::Collider2D> pointCheck;

    static void Reflect(eng::Fields<ChickenEntry>& f) {
        f.Add("index", &ChickenEntry::index);
        f.Add("drag", &ChickenEntry::drag);
        f.Add("pointCheck", &ChickenEntry::pointCheck);
    }
};
