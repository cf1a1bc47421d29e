/*
 * Sends taps from a list of relays to one handler that judges them by index. Start numbers each
 * relay with its position in touches, and the same number picks the skeleton in anims, so both
 * lists must keep the same order. The right choice reaches Won at once or when its animation
 * completes.
 */
#include "puzzles/play/Level24.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q10TouchController.h"

ML_REGISTER_COMPONENT(Level24, LevelMapBase);

void Level24::Reflect(eng::Fields<Level24>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touches", &Level24::touches);
    f.Add("anims", &Level24::anims);
    f.Add("trueIndex", &Level24::trueIndex);
}

void Level24::Start() {
    for (size_t i = 0; i < touches.size(); ++i) {
        if (Q10TouchController* t = touches[i].Get()) {
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { CheckClick(index); });
        }
    }
}

void Level24::CheckClick(int index) {
    if (index < 0 || index >= static_cast<int>(touches.size()) || gameState != GameState::Playing)
        return;
    DragLevelKit::Sound(AudioType::Connect);
    // anims may be shorter than touches; a candidate without a skeleton can still be judged.
    eng::SkeletonAnimation* skel = index < static_cast<int>(anims.size()) ? anims[index].Get() : nullptr;
    if (index == trueIndex) {
        // The relays stay on; a second tap on the right one while "win" plays restarts it, and only
        // the first completion wins.
        if (!skel) {
            Won();
            return;
        }
        eng::Ref<eng::SkeletonAnimation> ref(skel);
        auto entry = skel->AnimationState().SetAnimation(0, "win", false);
        // With no track entry there is no completion to wait for, so the win is given at once.
        if (!entry) {
            Won();
            return;
        }
        entry->Complete = [this, ref](eng::TrackEntry&) {
            // The skeleton is looked up again because it may be gone when the animation ends.
            // Despite its name, "win_loop" is added with looping off.
            if (eng::SkeletonAnimation* s = ref.Get())
                s->AnimationState().AddAnimation(1, "win_loop", false, 0);
            Won();
        };
        return;
    }
    // Done before the skeleton check, so a wrong candidate that has no animation is ruled out as
    // well.
    if (Q10TouchController* t = touches[index].Get())
        t->EnableTouch(false);
    if (!skel)
        return;
    eng::Ref<eng::SkeletonAnimation> ref(skel);
    if (auto entry = skel->AnimationState().SetAnimation(0, "idle", false)) {
        entry->Complete = [ref](eng::TrackEntry&) {
            if (eng::SkeletonAnimation* s = ref.Get())
                s->AnimationState().AddAnimation(1, "start", true, 0);
        };
    }
}

void Level24::Won() {
    // The tap was checked when it came, but the state may have changed while "win" was playing.
    if (gameState == GameState::Playing)
        LevelComplete(false, AudioType::Win);
}
