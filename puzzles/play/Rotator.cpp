#include "puzzles/play/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

ML_REGISTER_COMPONENT(Rotator);

void Rotator::Reflect(eng::Fields<Rotator>& f) {
    f.Add("speed", &Rotator::speed);
}

void Rotator::Update() {
    // Kept within one turn so a long run loses no precision.
    transform().localRotation = std::fmod(transform().localRotation + eng::Time::deltaTime * speed, 360.0f);
}
