#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

/// Where a found item is put, and the tick mark that grows when that seat is filled.
struct WeaponSeatEntry {
    eng::Ref<eng::GameObject> seat;
    eng::Ref<eng::GameObject> tickV;

    static void Reflect(eng::Fields<WeaponSeatEntry>& f) {
        f.Add("seat", &WeaponSeatEntry::seat);
        f.Add("tickV", &WeaponSeatEntry::tickV);
    }
};
