#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/Q10TouchController.h"

/// One candidate of the light-bulb level: its relay, its right and wrong marks (scale 0 until
/// shown) and the world point it moves to on the win (its z kept).
struct Q44TouchEntry {
    eng::Ref<Q10TouchController> touchObj;
    eng::Ref<eng::GameObject> trueObj;
    eng::Ref<eng::GameObject> falseObj;
    eng::Vec2 moveToPos;

    static void Reflect(eng::Fields<Q44TouchEntry>& f) {
        f.Add("touchObj", &Q44TouchEntry::touchObj);
        f.Add("trueObj", &Q44TouchEntry::trueObj);
        f.Add("falseObj", &Q44TouchEntry::falseObj);
        f.Add("moveToPos", &Q44TouchEntry::moveToPos);
    }
};
