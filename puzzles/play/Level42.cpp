/*
 * Passes swipes to the player and judges what the player touches. A swipe reaches MovePlayer and
 * becomes a unit step; contacts come back through the player's trigger action to CheckTrigger,
 * which compares names with the two points. Both endings disable the swipe controller and swap the
 * idle sprite for one showing the result.
 */
#include "puzzles/play/Level42.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q42PlayerController.h"
#include "puzzles/play/SwipeController.h"

ML_REGISTER_COMPONENT(Level42, LevelMapBase);

void Level42::Reflect(eng::Fields<Level42>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("playerController", &Level42::playerController);
    f.Add("swipeController", &Level42::swipeController);
    f.Add("tutObj", &Level42::tutObj);
    f.Add("checkPoint", &Level42::checkPoint);
    f.Add("losePoint", &Level42::losePoint);
    f.Add("dieEff", &Level42::dieEff);
}

void Level42::Start() {
    // Both callbacks hold a Ref, so an event that arrives after the level is gone is ignored.
    if (SwipeController* swipe = swipeController.Get())
        swipe->AddListenerToAll([ref = eng::Ref<Level42>(this)](SwipeDirection d) {
            if (Level42* level = ref.Get())
                level->MovePlayer(d);
        });
    if (Q42PlayerController* player = playerController.Get())
        player->SetTriggerAction([ref = eng::Ref<Level42>(this)](eng::Collider2D* c) {
            if (Level42* level = ref.Get())
                level->CheckTrigger(c);
        });
}

void Level42::MovePlayer(SwipeDirection direction) {
    // Hidden before the player check, so the first swipe removes the tutorial even with no player
    // set.
    DragLevelKit::Show(tutObj, false);
    Q42PlayerController* player = playerController.Get();
    if (!player)
        return;
    // One axis is non-zero in each case, with up as positive y, so a swipe never gives a diagonal.
    switch (direction) {
    case SwipeDirection::Left:
        player->MovePlayer({-1, 0});
        break;
    case SwipeDirection::Right:
        player->MovePlayer({1, 0});
        break;
    case SwipeDirection::Up:
        player->MovePlayer({0, 1});
        break;
    case SwipeDirection::Down:
        player->MovePlayer({0, -1});
        break;
    }
}

void Level42::CheckTrigger(eng::Collider2D* collider) {
    if (!collider || !collider->gameObject || gameState != GameState::Playing)
        return;
    const std::string& name = collider->gameObject->name;
    Q42PlayerController* player = playerController.Get();
    eng::Collider2D* goal = checkPoint.Get();
    // The goal is compared first and returns, so a contact whose name fits both points wins.
    if (goal && goal->gameObject && name == goal->gameObject->name) {
        if (player) {
            DragLevelKit::Show(player->idleSprite, false);
            DragLevelKit::Show(player->winSprite, true);
            DragLevelKit::Play(player->winEff);
        }
        // MovePlayer does not look at the game state, so swipes must be cut off here or they would
        // still move the player.
        if (SwipeController* swipe = swipeController.Get())
            swipe->SetEnabled(false);
        // This hides the object actually touched, while the loss below hides the one losePoint
        // refers to; the two can differ when objects share a name.
        collider->gameObject->SetActive(false);
        LevelComplete(false, AudioType::Win);
        return;
    }
    eng::Collider2D* lose = losePoint.Get();
    if (lose && lose->gameObject && name == lose->gameObject->name) {
        DragLevelKit::Play(dieEff);
        if (SwipeController* swipe = swipeController.Get())
            swipe->SetEnabled(false);
        if (player) {
            player->SetEnabled(false);
            DragLevelKit::Show(player->idleSprite, false);
            DragLevelKit::Show(player->loseSprite, true);
        }
        lose->gameObject->SetActive(false);
        LevelLose();
    }
}
