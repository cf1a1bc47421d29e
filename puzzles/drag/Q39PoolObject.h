#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <memory>

/// One kind of falling thing of the catch level: 0 is a coin, any other type a bomb.
struct Q39PoolObject {
    int32_t type = 0;
    std::shared_ptr<eng::Template> prefab;

    static void Reflect(eng::Fields<Q39PoolObject>& f) {
        f.Add("type", &Q39PoolObject::type);
        f.Add("prefab", &Q39PoolObject::prefab);
    }
};
