/*
 * Turns one tap into a move of the arm and the arm's report into a win or a loss. Start installs
 * the report callback before any tap can need it.
 */
#include "puzzles/play/Level6.h"

#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q6MoveController.h"

ML_REGISTER_COMPONENT(Level6, LevelMapBase);

void Level6::Reflect(eng::Fields<Level6>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("moveController", &Level6::moveController);
}

void Level6::Start() {
    DragLevelKit::Sound(AudioType::Meo);
    tapped = false;
    if (Q6MoveController* arm = moveController.Get())
        arm->SetCallback([this](bool win) { CheckLevel(win); });
}

// The tap is used up even when moveController is unset; CheckLevel runs only when the arm reports
// back.
void Level6::OnPointerClick(eng::PointerEventData&) {
    if (tapped || gameState != GameState::Playing)
        return;
    tapped = true;
    if (Q6MoveController* arm = moveController.Get())
        arm->Move(false);
    DragLevelKit::Sound(AudioType::Through);
}

void Level6::CheckLevel(bool win) {
    if (gameState != GameState::Playing)
        return;
    if (win)
        LevelComplete(false, AudioType::Win);
    else
        LevelLose();
}
