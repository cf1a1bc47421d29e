/*
 * Steps through a list of stage objects, one per tap, hiding the previous and showing the next.
 * The index counts taps, and the level completes when it reaches the last stage.
 */
#include "puzzles/play/Level13.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q13TouchController.h"

ML_REGISTER_COMPONENT(Level13, LevelMapBase);

void Level13::Reflect(eng::Fields<Level13>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("cakeTap", &Level13::cakeTap);
    f.Add("cakePart", &Level13::cakePart);
    f.Add("winEff", &Level13::winEff);
}

void Level13::Start() {
    index = 0;
    if (Q13TouchController* tap = cakeTap.Get())
        tap->SetTapCallback([this] { CheckLevelCondition(); });
}

void Level13::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    ++index;
    int last = static_cast<int>(cakePart.size()) - 1;
    // Taps beyond the last stage still raise index but stop here. With no stage or just one, the
    // first tap already does.
    if (index > last)
        return;
    DragLevelKit::Sound(AudioType::Eat);
    // Index is at least 1 here, so index - 1 is valid. With three stages, tap one swaps 0 for 1,
    // and tap two swaps 1 for 2 and wins.
    DragLevelKit::Show(cakePart[index - 1], false);
    DragLevelKit::Show(cakePart[index]);
    if (index == last && gameState == GameState::Playing) {
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
    }
}
