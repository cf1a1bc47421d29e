#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

/// A seat shown two ways: the animated chicken sitting on it, and the empty seat.
struct ChickenSeatEntry {
    eng::Ref<eng::SkeletonAnimation> seatOn;
    eng::Ref<eng::GameObject> seatOff;

    static void Reflect(eng::Fields<ChickenSeatEntry>& f) {
        f.Add("seatOn", &ChickenSeatEntry::seatOn);
        f.Add("seatOff", &ChickenSeatEntry::seatOff);
    }
};
