#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/Q9DragController.h"
#include "services/AnimSP.h"

#include <string>

/// A piece of the match-every-piece level with its marks and the figure that celebrates it.
struct Q27DragEntry {
    eng::Ref<Q9DragController> drag;
    /// The target the piece lies on; null until it is placed. State, not set in the template.
    eng::Ref<eng::Collider2D> checkPoint;
    /// Marks whose animation reports its end through AnimSP: wrong and right.
    eng::Ref<AnimSP> xObj;
    eng::Ref<AnimSP> vObj;
    /// May be unset.
    eng::Ref<eng::SkeletonAnimation> anim;
    /// Queued on `anim` track 0, looping, when the piece is right.
    std::string animWinName;

    static void Reflect(eng::Fields<Q27DragEntry>& f) {
        f.Add("drag", &Q27DragEntry::drag);
        f.Add("xObj", &Q27DragEntry::xObj);
        f.Add("vObj", &Q27DragEntry::vObj);
        f.Add("anim", &Q27DragEntry::anim);
        f.Add("animWinName", &Q27DragEntry::animWinName);
    }
};
