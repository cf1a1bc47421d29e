#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class ParticleSystem;
}
class Q34PlayerController;
class Q90ObstacleController;

/// Walls against approaching obstacles: every obstacle stopped by anything but the player counts;
/// when none is left the level is won. An obstacle on the player, or a line drawn onto the player,
/// loses. The template's line drawer works on its own.
class Level90 : public LevelMapBase {
public:
    eng::Ref<Q34PlayerController> player;
    std::string winAnimName;
    std::vector<eng::Ref<Q90ObstacleController>> obstacleObjs;
    eng::Ref<eng::ParticleSystem> winEff;
    /// Obstacles still moving.
    int leftObstcle = 0;

    void Start() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    void LevelLose() override;
    static void Reflect(eng::Fields<Level90>& f);

private:
    void CheckCollision(bool isPlayer);
};
