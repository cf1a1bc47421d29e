#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class Q38PlayerController;

/// Bring the player to its goal over drawn lines: a solid collision with the object of
/// `winCheckPoint` wins, a trigger contact with the object of `loseCheckPoint` loses. The template's
/// line drawer works on its own.
class Level38 : public LevelMapBase {
public:
    eng::Ref<Q38PlayerController> player;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::Collider2D> winCheckPoint;
    eng::Ref<eng::Collider2D> loseCheckPoint;

    void Start() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    void LevelLose() override;
    static void Reflect(eng::Fields<Level38>& f);

private:
    void CheckCollision(const std::string& name, bool enter);
};
