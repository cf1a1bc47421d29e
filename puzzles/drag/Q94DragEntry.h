#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/Q9DragController.h"
#include "services/AnimSP.h"

/// A piece whose sprite gives way to an animated figure once it is judged right.
struct Q94DragEntry {
    eng::Ref<Q9DragController> drag;
    /// The target the piece lies on; null until it is placed. State, not set in the template.
    eng::Ref<eng::Collider2D> checkPoint;
    /// Marks whose animation reports its end through AnimSP: wrong and right.
    eng::Ref<AnimSP> xObj;
    eng::Ref<AnimSP> vObj;
    /// The piece's own picture, switched off when it is right.
    eng::Ref<eng::SpriteRenderer> renderer;
    /// Its object is shown in the picture's place when the piece is right.
    eng::Ref<eng::SkeletonAnimation> anim;

    static void Reflect(eng::Fields<Q94DragEntry>& f) {
        f.Add("drag", &Q94DragEntry::drag);
        f.Add("xObj", &Q94DragEntry::xObj);
        f.Add("vObj", &Q94DragEntry::vObj);
        f.Add("renderer", &Q94DragEntry::renderer);
        f.Add("anim", &Q94DragEntry::anim);
    }
};
