/*
 * Registers the level and binds its third dog between the two groups of shared fields.
 */
#include "puzzles/play/Level63.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Level63, LevelMapBase);

void Level63::Reflect(eng::Fields<Level63>& f) {
    ReflectShared(f);
    f.Add("dogObject3", &Level63::dogObject3);
    ReflectRest(f);
}
