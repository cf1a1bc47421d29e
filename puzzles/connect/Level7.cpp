/*
 * Runs a board split in halves and wins on the first full board with no wrong pair. Start() sets
 * the split and the point callbacks; each later input goes through a ConnectBoard built on
 * connects and currentIndexSelect, and a join returns here as CheckLevelCondition().
 */
#include "puzzles/connect/Level7.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/connect/ConnectPoint.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level7, LevelMapBase);

void Level7::Reflect(eng::Fields<Level7>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("connects", &Level7::connects);
    f.Add("tutObj", &Level7::tutObj);
    f.Add("winEff", &Level7::winEff);
}

void Level7::Start() {
    currentIndexSelect = -1;
    // Integer division: 8 points give 4 and 4, while 7 would give a first group of 3 and a second
    // of 4.
    halfCount = static_cast<int>(connects.size()) / 2;
    for (size_t i = 0; i < connects.size(); ++i)
        if (ConnectPoint* p = connects[i].Get())
            p->SetCallback(
                static_cast<int>(i), [this](int index) { StartDrag(index); }, nullptr,
                [this](eng::Vec3 pos) { EndDrag(pos); }, [this](int index) { Click(index); },
                [this] { CheckLevelCondition(); });
}

void Level7::Update() {
    if (gameState == GameState::Playing)
        Board().DeselectOnEmptyTouch();
}

void Level7::HideTutorial() {
    DragLevelKit::Show(tutObj, false);
}

void Level7::StartDrag(int index) {
    if (gameState != GameState::Playing)
        return;
    HideTutorial();
    Board().StartDrag(index);
}

void Level7::EndDrag(eng::Vec3 world) {
    if (gameState == GameState::Playing)
        Board().EndDrag(world);
}

void Level7::Click(int index) {
    if (gameState != GameState::Playing)
        return;
    HideTutorial();
    Board().Click(index);
}

void Level7::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    ConnectBoard::Result r = Board().Check();
    if (!r.complete || gameState != GameState::Playing)
        return;
    if (r.wrong.empty()) {
        Board().Close();
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
        return;
    }
    // The board is not closed here, so the red points still take input. Two pairs with swapped
    // partners mark all four of their points.
    for (int i : r.wrong)
        connects[i]->WrongConnect();
}
