#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q9DragController.h"

/// One piece of the compass level and whether it lies on the paper now.
struct Q43DragEntry {
    eng::Ref<Q9DragController> drag;
    bool paperCollision = false;

    static void Reflect(eng::Fields<Q43DragEntry>& f) {
        f.Add("drag", &Q43DragEntry::drag);
        f.Add("paperCollision", &Q43DragEntry::paperCollision);
    }
};
