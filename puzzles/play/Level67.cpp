/*
 * Registers the level and binds nothing beyond the two shared groups of fields.
 */
#include "puzzles/play/Level67.h"

#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(Level67, LevelMapBase);

void Level67::Reflect(eng::Fields<Level67>& f) {
    ReflectShared(f);
    ReflectRest(f);
}
