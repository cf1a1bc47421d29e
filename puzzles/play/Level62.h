#pragma once

#include "puzzles/play/DogKeepLevel.h"

#include <cstdint>

enum class lv62State : int32_t { PREPARE = 0, PLAYING = 1, END = 2 };

/// Two dogs fall once the player first touches the screen; lines drawn under them keep them out
/// of the lose area for ten seconds.
class Level62 : public DogKeepLevel<lv62State> {
public:
    static void Reflect(eng::Fields<Level62>& f);
};
