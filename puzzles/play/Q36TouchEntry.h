#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "puzzles/play/Q10TouchController.h"
#include "services/AnimSP.h"

/// One candidate of the tap-twice level: its relay, its character, the mark shown when the pick is
/// decided and its own countdown ring.
struct Q36TouchEntry {
    eng::Ref<Q10TouchController> touchObj;
    /// Taps so far; 0 when the level starts.
    int tochCount = 0;
    eng::Ref<eng::SkeletonAnimation> anim;
    eng::Ref<AnimSP> resultObj;
    /// Ring object, scale 0 while hidden, and its fill.
    eng::Ref<eng::GameObject> timeCanvas;
    eng::Ref<eng::Image> timeProgress;

    static void Reflect(eng::Fields<Q36TouchEntry>& f) {
        f.Add("touchObj", &Q36TouchEntry::touchObj);
        f.Add("anim", &Q36TouchEntry::anim);
        f.Add("resultObj", &Q36TouchEntry::resultObj);
        f.Add("timeCanvas", &Q36TouchEntry::timeCanvas);
        f.Add("timeProgress", &Q36TouchEntry::timeProgress);
    }
};
