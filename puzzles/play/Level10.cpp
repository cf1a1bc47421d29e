/*
 * Lets the player pick one candidate and judges the pick after a countdown. A tap goes through
 * CheckClick, which locks all candidates and runs the ring; the ring then calls Decide, which
 * either completes the level or shows the cross and unlocks them. The lock spans the whole path
 * from tap to verdict.
 */
#include "puzzles/play/Level10.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/CountdownRing.h"
#include "puzzles/play/Q10TouchController.h"
#include "services/AnimSP.h"

ML_REGISTER_COMPONENT(Level10, LevelMapBase);

void Level10::Reflect(eng::Fields<Level10>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObjs", &Level10::touchObjs);
    f.Add("trueIndex", &Level10::trueIndex);
    f.Add("coolDownCanvas", &Level10::coolDownCanvas);
    f.Add("coolDownImage", &Level10::coolDownImage);
    f.Add("xObj", &Level10::xObj);
    f.Add("winEff", &Level10::winEff);
    f.Add("startArt", &Level10::startArt);
    f.Add("endArt", &Level10::endArt);
}

void Level10::Start() {
    for (size_t i = 0; i < touchObjs.size(); ++i) {
        if (Q10TouchController* t = touchObjs[i].Get()) {
            // The controller's index is its slot in touchObjs, which is what CheckClick and Decide
            // use to find it again and compare with trueIndex.
            t->index = static_cast<int>(i);
            t->SetCallback([this](int index) { CheckClick(index); });
        }
    }
}

void Level10::EnableTouch(bool enable) {
    for (auto& ref : touchObjs)
        if (Q10TouchController* t = ref.Get())
            t->EnableTouch(enable);
}

void Level10::CheckClick(int index) {
    if (index < 0 || index >= static_cast<int>(touchObjs.size()) || gameState != GameState::Playing)
        return;
    // Locked before the ring starts, because a second tap would start another ring on the same
    // timerID. After a right pick the lock is not lifted.
    EnableTouch(false);
    CountdownRing::MoveOver(coolDownCanvas.Get(), touchObjs[index]->transform().Position());
    CountdownRing::Run(this, coolDownCanvas, coolDownImage, [this, index] { Decide(index); });
}

void Level10::Decide(int index) {
    if (index == trueIndex) {
        DragLevelKit::Show(startArt, false);
        DragLevelKit::Show(endArt);
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
        return;
    }
    AnimSP* x = xObj.Get();
    if (!x) {
        // Without a cross nothing would report the end of its animation, so the candidates are
        // unlocked right away.
        EnableTouch(true);
    } else {
        // Set before the cross is activated, so the action is in place whenever its animation
        // ends.
        x->SetAction([this] { EnableTouch(true); });
        eng::Vec3 at = touchObjs[index]->transform().Position();
        // Only x and y follow the candidate; the cross keeps its own depth.
        at.z = x->transform().Position().z;
        x->transform().SetPosition(at);
        x->gameObject->SetActive(true);
    }
    DragLevelKit::Sound(AudioType::FalseAnswer);
}
