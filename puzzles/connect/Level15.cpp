/*
 * Runs a board of two groups and, once it is solved, a scaling animation before the win. Points
 * report to the level through the callbacks set in Start(); the level passes them to a
 * ConnectBoard, and a join comes back as CheckLevelCondition(). solved_ covers the time between
 * the last right join and LevelComplete, when gameState is still Playing but input must do
 * nothing.
 */
#include "puzzles/connect/Level15.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/connect/ConnectPoint.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level15, LevelMapBase);

void Level15::Reflect(eng::Fields<Level15>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("connects", &Level15::connects);
    f.Add("scaleEntry", &Level15::scaleEntry);
    f.Add("winEff", &Level15::winEff);
}

void Level15::Start() {
    currentIndexSelect = -1;
    for (size_t i = 0; i < connects.size(); ++i)
        if (ConnectPoint* p = connects[i].Get())
            p->SetCallback(
                static_cast<int>(i), [this](int index) { StartDrag(index); }, nullptr,
                [this](eng::Vec3 pos) { EndDrag(pos); }, [this](int index) { Click(index); },
                [this] { CheckLevelCondition(); });
}

void Level15::Update() {
    if (Open())
        Board().DeselectOnEmptyTouch();
}

void Level15::StartDrag(int index) {
    if (Open())
        Board().StartDrag(index);
}

void Level15::EndDrag(eng::Vec3 world) {
    if (Open())
        Board().EndDrag(world);
}

void Level15::Click(int index) {
    if (Open())
        Board().Click(index);
}

void Level15::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    ConnectBoard::Result r = Board().Check();
    if (!r.complete || !Open())
        return;
    if (!r.wrong.empty()) {
        // Check() lists only indices of points it found present, so connects[i] needs no null
        // test.
        for (int i : r.wrong)
            connects[i]->WrongConnect();
        return;
    }
    // From here the board is closed: a pair broken while the hats grow must not undo the win.
    solved_ = true;
    Board().Close();
    DragLevelKit::Play(winEff);
    auto complete = [this] {
        // Tested again because the state can change during the 0.5 s of growth.
        if (gameState == GameState::Playing)
            LevelComplete(false, AudioType::Win);
    };
    // The last hat present carries the completion, so the win waits for the tweens, which are of
    // equal length. With no hat at all it follows at once.
    eng::GameObject* last = nullptr;
    for (ScaleEntry& e : scaleEntry)
        if (eng::GameObject* hat = e.hat.Get())
            last = hat;
    if (!last) {
        complete();
        return;
    }
    for (ScaleEntry& e : scaleEntry) {
        eng::GameObject* hat = e.hat.Get();
        if (!hat)
            continue;
        auto tween = eng::Tweener::Scale(hat, e.scaleTo, kGrowSeconds);
        if (hat == last)
            tween->OnComplete(complete);
    }
}
