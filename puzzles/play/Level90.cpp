/*
 * Counts obstacles down to a win. Start gives the player and the obstacles the same callback,
 * whose flag says whether the player was hit. CheckCollision turns a hit on the player into a loss
 * and any other report into one obstacle fewer. Both endings run the base behaviour first and then
 * stop the drawing.
 */
#include "puzzles/play/Level90.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/DrawLevelKit.h"
#include "puzzles/play/Q34PlayerController.h"
#include "puzzles/play/Q90ObstacleController.h"

ML_REGISTER_COMPONENT(Level90, LevelMapBase);

void Level90::Reflect(eng::Fields<Level90>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("player", &Level90::player);
    f.Add("winAnimName", &Level90::winAnimName);
    f.Add("obstacleObjs", &Level90::obstacleObjs);
    f.Add("winEff", &Level90::winEff);
}

void Level90::Start() {
    auto cb = [this](bool isPlayer) { CheckCollision(isPlayer); };
    if (Q34PlayerController* p = player.Get())
        p->SetCollisionAction(cb);
    for (auto& o : obstacleObjs)
        if (Q90ObstacleController* obstacle = o.Get())
            obstacle->callback = cb;
    // Taken from the length of the list, so an empty entry counts as an obstacle as well.
    leftObstcle = static_cast<int>(obstacleObjs.size());
}

void Level90::CheckCollision(bool isPlayer) {
    // Obstacles still flying after the end would decide the level a second time.
    if (gameState != GameState::Playing)
        return;
    if (isPlayer) {
        DragLevelKit::Sound(AudioType::FalseAnswer);
        LevelLose();
        return;
    }
    // With three obstacles the count runs 2, 1, 0, and only the third report gets past this line.
    if (--leftObstcle > 0)
        return;
    if (Q34PlayerController* p = player.Get())
        if (eng::SkeletonAnimation* a = p->anim.Get())
            a->AnimationState().SetAnimation(0, winAnimName, true);
    DragLevelKit::Play(winEff);
    LevelComplete(false, AudioType::Win);
}

void Level90::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    DrawLevelKit::StopDrawing(gameObject);
}

void Level90::LevelLose() {
    LevelMapBase::LevelLose();
    DrawLevelKit::StopDrawing(gameObject);
}
