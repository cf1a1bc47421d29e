/*
 * Judges a tap on a character at once and answers with that character's animations. Start numbers
 * the touch controllers and routes them to OnTap, where the right index locks all of them and
 * completes the level, and a wrong one locks only itself. The controllers and the skeletons are
 * matched by position in their lists.
 */
#include "puzzles/play/Level17.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q10TouchController.h"

ML_REGISTER_COMPONENT(Level17, LevelMapBase);

void Level17::Reflect(eng::Fields<Level17>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level17::touchObjs);
    f.Add("skeletons", &Level17::skeletons);
    f.Add("trueIndex", &Level17::trueIndex);
    f.Add("winEff", &Level17::winEff);
}

void Level17::Start() {
    for (size_t i = 0; i < touchObjs.size(); ++i) {
        if (Q10TouchController* t = touchObjs[i].Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { OnTap(index); });
        }
    }
}

void Level17::OnTap(int index) {
    if (index < 0 || index >= static_cast<int>(touchObjs.size()) || gameState != GameState::Playing)
        return;
    DragLevelKit::Sound(AudioType::Connect);
    // The skeleton list may be shorter than the candidates; a missing skeleton skips the animation
    // but not the verdict.
    eng::SkeletonAnimation* skel =
        index < static_cast<int>(skeletons.size()) ? skeletons[index].Get() : nullptr;
    if (index == trueIndex) {
        for (auto& ref : touchObjs)
            if (Q10TouchController* t = ref.Get())
                t->EnableTouch(false);
        if (skel) {
            skel->AnimationState().SetAnimation(0, "win1", false);
            // The loop has its own track, so its start is set by the 0.5 s delay and not by the
            // end of the animation on track 0.
            skel->AnimationState().AddAnimation(1, "win_loop", true, 0.5f);
        }
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
        return;
    }
    // The other candidates stay open, so with four of them there can be at most three wrong picks
    // before only the right one is left.
    if (Q10TouchController* t = touchObjs[index].Get())
        t->EnableTouch(false);
    if (skel) {
        skel->AnimationState().SetAnimation(0, "lose1", false);
        skel->AnimationState().AddAnimation(1, "lose_loop2", true, 0.5f);
    }
}
