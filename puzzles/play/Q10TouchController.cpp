#include "puzzles/play/Q10TouchController.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Q10TouchController);

void Q10TouchController::Reflect(eng::Fields<Q10TouchController>& f) {
    f.Add("index", &Q10TouchController::index);
}

void Q10TouchController::OnPointerClick(eng::PointerEventData&) {
    // Copied first: the level may replace the callback, or rebuild itself, from inside it.
    Callback cb = callback;
    if (cb)
        cb(index);
}
