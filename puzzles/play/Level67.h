#pragma once

#include "puzzles/play/DogKeepLevel.h"

#include <cstdint>

enum class lv67State : int32_t { PREPARE = 0, PLAYING = 1, END = 2 };

/// Two dogs fall towards the lava once the player first touches the screen; lines drawn under them
/// hold them up for ten seconds.
class Level67 : public DogKeepLevel<lv67State> {
public:
    static void Reflect(eng::Fields<Level67>& f);
};
