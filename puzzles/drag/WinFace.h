#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace eng {
class GameObject;
class Sprite;
class SpriteRenderer;
} // namespace eng

/// The face a character changes to when the player has helped it (laughing, relieved, happy):
/// a frightened face must not stay on through the win.
class WinFace : public eng::Component {
public:
    /// The face part (the character's head); its own object's renderer when unset.
    eng::Ref<eng::SpriteRenderer> face;
    std::shared_ptr<eng::Sprite> sprite;

    /// Puts `sprite` on the face.
    void Show();
    /// Show() on the WinFace of `character`; nothing when it has none.
    static void ShowOn(eng::GameObject* character);

    static void Reflect(eng::Fields<WinFace>& f);
};
