#pragma once

#include "engine/core/Reflection.h"

#include <cstdint>

/// State of the play level. NonePlay is only ever an answer: no level is shown.
enum class GameState : int32_t { Playing = 0, Win = 1, Lose = 2, NonePlay = 3 };

const char* GameStateName(GameState s);

template <> struct eng::EnumNames<GameState> {
    static constexpr std::pair<const char*, GameState> names[] = {{"Playing", GameState::Playing},
                                                                  {"Win", GameState::Win},
                                                                  {"Lose", GameState::Lose},
                                                                  {"NonePlay", GameState::NonePlay}};
};
