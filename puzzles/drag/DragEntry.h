#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragObject.h"

/// A draggable piece and the check point it belongs on.
struct DragEntry {
    eng::Ref<DragObject> dragObject;
    eng::Ref<eng::Collider2D> checkPoint;

    static void Reflect(eng::Fields<DragEntry>& f) {
        f.Add("dragObject", &DragEntry::dragObject);
        f.Add("checkPoint", &DragEntry::checkPoint);
    }
};
