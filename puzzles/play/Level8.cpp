/*
 * Counts the reports of the touch objects and wins when the count matches the length of their
 * list. Start resets the count and connects each object that is set to CheckLevelCondition.
 */
#include "puzzles/play/Level8.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q8TouchController.h"

ML_REGISTER_COMPONENT(Level8, LevelMapBase);

void Level8::Reflect(eng::Fields<Level8>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level8::touchObjs);
    f.Add("winEff", &Level8::winEff);
}

void Level8::Start() {
    foundCound = 0;
    for (auto& ref : touchObjs)
        if (Q8TouchController* t = ref.Get())
            t->SetCallback([this] { CheckLevelCondition(); });
}

void Level8::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    ++foundCound;
    // With three objects the third call gives 3 == 3; a later call goes past the size and cannot
    // win again.
    if (foundCound == static_cast<int>(touchObjs.size()) && gameState == GameState::Playing) {
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
    }
}
