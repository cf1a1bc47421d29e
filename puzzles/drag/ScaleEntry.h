#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

/// A hat and the scale it is brought to.
struct ScaleEntry {
    eng::Ref<eng::GameObject> hat;
    float scaleTo = 1;

    static void Reflect(eng::Fields<ScaleEntry>& f) {
        f.Add("hat", &ScaleEntry::hat);
        f.Add("scaleTo", &ScaleEntry::scaleTo);
    }
};
