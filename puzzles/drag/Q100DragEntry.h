#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/drag/Q9DragController.h"

/// An answer piece: it carries true or false.
struct Q100DragEntry {
    eng::Ref<Q9DragController> drag;
    bool trueAnswer = false;

    static void Reflect(eng::Fields<Q100DragEntry>& f) {
        f.Add("drag", &Q100DragEntry::drag);
        f.Add("trueAnswer", &Q100DragEntry::trueAnswer);
    }
};
