/*
 * Ends the level on a tap of the coin. Start registers the callback, and CheckLevelCondition hides
 * two parts of the bank and starts the effect and the coin's move. The bank's state is not checked
 * here: a tap reported during play wins.
 */
#include "puzzles/play/Level41.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q13TouchController.h"
#include "puzzles/play/Q41DragController.h"

ML_REGISTER_COMPONENT(Level41, LevelMapBase);

void Level41::Reflect(eng::Fields<Level41>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("coinObj", &Level41::coinObj);
    f.Add("dragObj", &Level41::dragObj);
    f.Add("likeEff", &Level41::likeEff);
}

void Level41::Start() {
    if (Q13TouchController* coin = coinObj.Get())
        coin->SetTapCallback([ref = eng::Ref<Level41>(this)] {
            if (Level41* level = ref.Get())
                level->CheckLevelCondition();
        });
}

void Level41::CheckLevelCondition() {
    // Further taps after the win must not repeat the sound or the move.
    if (gameState != GameState::Playing)
        return;
    DragLevelKit::Sound(AudioType::GetCoin);
    if (Q41DragController* bank = dragObj.Get()) {
        DragLevelKit::Show(bank->brokenObj, false);
        DragLevelKit::Show(bank->shadowObj, false);
    }
    DragLevelKit::Play(likeEff);
    // LevelComplete follows at once and does not wait for this tween to end.
    if (Q13TouchController* coin = coinObj.Get())
        eng::Tweener::Move(coin->gameObject, eng::Vec3(0, 0, 0), 0.25f);
    LevelComplete(false, AudioType::Win);
}
