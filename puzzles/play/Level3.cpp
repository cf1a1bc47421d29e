/*
 * Gives all listed candidates one shared handler and acts only on the report of a correct pick.
 * The candidates judge themselves and pass the result as a bool, so the answer is not stored here.
 */
#include "puzzles/play/Level3.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/CatEntry.h"

ML_REGISTER_COMPONENT(Level3, LevelMapBase);

void Level3::Reflect(eng::Fields<Level3>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("catList", &Level3::catList);
    f.Add("anim", &Level3::anim);
    f.Add("winEff", &Level3::winEff);
    f.Add("winFxMusic", &Level3::winFxMusic);
}

void Level3::Start() {
    // Unset slots are skipped. The callback holds a plain pointer to this level, so the level must
    // live as long as the candidates can report.
    for (auto& ref : catList)
        if (CatEntry* c = ref.Get())
            c->SetCorrectCallback([this](bool correct) { CheckCorrect(correct); });
}

void Level3::CheckCorrect(bool correct) {
    // The right one stays tappable: only the first right tap ends the level.
    if (!correct || gameState != GameState::Playing)
        return;
    DragLevelKit::Play(winEff);
    if (eng::SkeletonAnimation* a = anim.Get())
        a->AnimationState().SetAnimation(0, "win", true);
    DragLevelKit::Show(winFxMusic);
    LevelComplete(false, AudioType::Win);
}
