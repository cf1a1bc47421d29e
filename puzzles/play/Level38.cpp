/*
 * Judges the player's contacts by name and by kind. The enter flag selects which point is
 * compared: true can only win and false can only lose, so touching either point with the other
 * kind of contact does nothing.
 */
#include "puzzles/play/Level38.h"

#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/DrawLevelKit.h"
#include "puzzles/play/Q38PlayerController.h"

ML_REGISTER_COMPONENT(Level38, LevelMapBase);

void Level38::Reflect(eng::Fields<Level38>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("player", &Level38::player);
    f.Add("winEff", &Level38::winEff);
    f.Add("winCheckPoint", &Level38::winCheckPoint);
    f.Add("loseCheckPoint", &Level38::loseCheckPoint);
}

void Level38::Start() {
    if (Q38PlayerController* p = player.Get())
        p->collisionCallback = [this](const std::string& name, bool enter) { CheckCollision(name, enter); };
}

void Level38::CheckCollision(const std::string& name, bool enter) {
    if (gameState != GameState::Playing)
        return;
    if (enter && name == DragLevelKit::NameOf(winCheckPoint.Get())) {
        // Only the win disables the player's controller; the loss leaves it as it is.
        if (Q38PlayerController* p = player.Get())
            p->SetEnabled(false);
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
    } else if (!enter && name == DragLevelKit::NameOf(loseCheckPoint.Get())) {
        DragLevelKit::Sound(AudioType::FalseAnswer);
        LevelLose();
    }
}

// Being an override, this stops the drawing wherever the ending is called from. The level has no
// reference to a drawer, so the helper gets the level's own object.
void Level38::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    DrawLevelKit::StopDrawing(gameObject);
}

void Level38::LevelLose() {
    LevelMapBase::LevelLose();
    DrawLevelKit::StopDrawing(gameObject);
}
