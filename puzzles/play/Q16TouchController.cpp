#include "puzzles/play/Q16TouchController.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Q16TouchController);

void Q16TouchController::Reflect(eng::Fields<Q16TouchController>& f) {
    f.Add("index", &Q16TouchController::index);
    f.Add("trueObj", &Q16TouchController::trueObj);
    f.Add("falseObj", &Q16TouchController::falseObj);
    f.Add("movePos", &Q16TouchController::movePos);
}

void Q16TouchController::OnPointerClick(eng::PointerEventData&) {
    // Copied first: the level may replace the callback, or rebuild itself, from inside it.
    Callback cb = callback;
    if (cb)
        cb(index);
}
