#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/Q9DragController.h"

/// A piece of the light-up level with its own target (a collider that also carries a sprite
/// renderer), the place where it settles and what shows once it is in.
struct Q26DragEntry {
    eng::Ref<Q9DragController> drag;
    eng::Ref<eng::Collider2D> checkPoint;
    eng::Ref<eng::GameObject> movePos;
    eng::Ref<eng::GameObject> trueObj;

    static void Reflect(eng::Fields<Q26DragEntry>& f) {
        f.Add("drag", &Q26DragEntry::drag);
        f.Add("checkPoint", &Q26DragEntry::checkPoint);
        f.Add("movePos", &Q26DragEntry::movePos);
        f.Add("trueObj", &Q26DragEntry::trueObj);
    }
};
