#pragma once

namespace eng {

/// Makes the colour and picture of a SpriteRenderer reachable by tweens and animation clips
/// (PropertyBindings). Installed when the library loads; Install is idempotent.
class SpriteRendererBindings {
public:
    static void Install();
};

} // namespace eng
