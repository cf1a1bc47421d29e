/*
 * Registers the component and fills its field list through ReflectShared, then ReflectRest.
 */
#include "puzzles/play/Level62.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Level62, LevelMapBase);

void Level62::Reflect(eng::Fields<Level62>& f) {
    ReflectShared(f);
    ReflectRest(f);
}
