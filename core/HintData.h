#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

/// A level's hint: a sentence (term key), a picture for the hint panel, or an object in the level
/// that shows the solution in place. Any of them may be absent.
struct HintData {
    std::string text;
    std::shared_ptr<eng::Sprite> image;
    eng::Ref<eng::GameObject> hintObj;

    static void Reflect(eng::Fields<HintData>& f) {
        f.Add("text", &HintData::text);
        f.Add("image", &HintData::image);
        f.Add("hintObj", &HintData::hintObj);
    }
};
