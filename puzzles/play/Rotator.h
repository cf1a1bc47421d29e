#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

/// Spins its object about z: `speed` degrees per second of game time, counter-clockwise.
class Rotator : public eng::Component {
public:
    float speed = 500;

    void Update() override;
    static void Reflect(eng::Fields<Rotator>& f);
};
