#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/ImageLanguage.h"

#include <vector>

namespace eng {
class Image;
}

/// Swaps an image's picture by the current language: the entry with the language's code, else the
/// first entry's picture; the image takes the picture's own size.
class ImageLocalizeCallback : public eng::Component {
public:
    std::vector<ImageLanguage> sprites;
    eng::Ref<eng::Image> img;

    /// Shows the picture for the current language now.
    void Apply();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(eng::Fields<ImageLocalizeCallback>& f);

private:
    int listener_ = 0;
};
