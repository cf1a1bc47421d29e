#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

/// One day's daily reward: a label, a number of hints and a picture.
class Reward {
public:
    std::string unit;
    int reward = 0;
    std::shared_ptr<eng::Sprite> sprite;

    static void Reflect(eng::Fields<Reward>& f) {
        f.Add("unit", &Reward::unit);
        f.Add("reward", &Reward::reward);
        f.Add("sprite", &Reward::sprite);
    }
};
