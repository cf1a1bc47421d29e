/*
 * Extends the two-dog level to three by overriding the base's list of dogs and its list of names.
 */
#pragma once

#include "puzzles/play/DogKeepLevel.h"

#include <cstdint>

enum class lv63State : int32_t { PREPARE = 0, PLAYING = 1, END = 2 };

/// As Level62 with a third dog.
class Level63 : public DogKeepLevel<lv63State> {
public:
    eng::Ref<eng::GameObject> dogObject3;

    static void Reflect(eng::Fields<Level63>& f);

protected:
    // An unset reference leaves a null in the list rather than shortening it.
    std::vector<eng::GameObject*> Dogs() const override {
        return {dogObject.Get(), dogObject2.Get(), dogObject3.Get()};
    }
    std::vector<std::string> DogNames() const override {
        return {"24_Dog_normal", "24_Dog_normal (1)", "24_Dog_normal (2)"};
    }
};
