/*
 * Linear search of the reflection table; a value outside it gets "NonePlay".
 */
#include "core/GameState.h"

const char* GameStateName(GameState s) {
    for (auto& [name, value] : eng::EnumNames<GameState>::names)
        if (value == s)
            return name;
    return "NonePlay";
}
