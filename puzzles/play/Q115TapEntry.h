#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

/// One dig spot: the mound to clear, the diamond under it (or none) and the slot it flies to.
struct Q115TapEntry {
    eng::Ref<eng::GameObject> tapObj;
    eng::Ref<eng::GameObject> diamondObj;
    eng::Ref<eng::GameObject> seat;

    static void Reflect(eng::Fields<Q115TapEntry>& f) {
        f.Add("tapObj", &Q115TapEntry::tapObj);
        f.Add("diamondObj", &Q115TapEntry::diamondObj);
        f.Add("seat", &Q115TapEntry::seat);
    }
};
