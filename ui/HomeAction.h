#pragma once

#include <cstdint>

/// What a home screen button leads to.
enum class HomeAction : int32_t {
    GoToGame = 0,
    GoToSelectLeve = 1,
    GoToSetting = 2,
    GoToStore = 3,
    GoToDailyReward = 4,
    GoToIQPack = 5,
};
