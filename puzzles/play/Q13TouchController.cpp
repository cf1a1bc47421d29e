#include "puzzles/play/Q13TouchController.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Q13TouchController);

void Q13TouchController::Reflect(eng::Fields<Q13TouchController>&) {}

void Q13TouchController::OnPointerClick(eng::PointerEventData&) {
    // Copied first: the level may replace the callback, or rebuild itself, from inside it.
    TapCallback cb = tapCallback;
    if (cb)
        cb();
}
