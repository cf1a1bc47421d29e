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

/// The face a character changes to when the player has helped it (laughing, relieved, happy),
/// and the one it pulls when the level is lost: a frightened or sleeping face must not stay on
/// through the ending.
class WinFace : public eng::Component {
public:
    /// The face part (the character's head); its own object's renderer when unset.
    eng::Ref<eng::SpriteRenderer> face;
    /// The face at the win.
    std::shared_ptr<eng::Sprite> sprite;
    /// The face when the level is lost; none keeps the face.
    std::shared_ptr<eng::Sprite> loseSprite;

    /// Puts the face for a win (or a loss) on.
    void Show(bool won = true);
    /// Show(won) on the WinFace of `character`; nothing when it has none.
    static void ShowOn(eng::GameObject* character, bool won = true);

    static void Reflect(eng::Fields<WinFace>& f);
};
