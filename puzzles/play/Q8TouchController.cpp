/*
 * Handles the tap on a hidden item: the found flag lets the first one through, which gives the
 * feedback and then notifies the level.
 */
#include "puzzles/play/Q8TouchController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Q8TouchController);

void Q8TouchController::Reflect(eng::Fields<Q8TouchController>& f) {
    f.Add("note", &Q8TouchController::note);
    f.Add("trueObj", &Q8TouchController::trueObj);
    f.Add("starEff", &Q8TouchController::starEff);
}

void Q8TouchController::OnPointerClick(eng::PointerEventData&) {
    if (founded)
        return;
    DragLevelKit::Sound(AudioType::Ding);
    // Set before the callback, so a level that counts found items there already sees this one.
    founded = true;
    DragLevelKit::Show(note);
    DragLevelKit::Show(trueObj);
    DragLevelKit::PlayAt(starEff, transform().Position());
    auto cb = checkFinishCallback;
    if (cb)
        cb();
}
