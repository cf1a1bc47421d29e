/*
 * Pairs a language code with a sprite and reflects both, so ImageLocalizeCallback can look up its
 * picture by code.
 */
#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

/// A picture for one language code.
struct ImageLanguage {
    std::string code;
    std::shared_ptr<eng::Sprite> sprite;

    static void Reflect(eng::Fields<ImageLanguage>& f) {
        f.Add("code", &ImageLanguage::code);
        f.Add("sprite", &ImageLanguage::sprite);
    }
};
