#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class Text;
class Localize;
} // namespace eng

/// A short message line that fades in over 0.5 s, holds, and fades out over 0.5 s, in real time
/// (so it runs while the game is paused).
/// Each call runs its own sequence; a second one takes over the same text and root, and the end of
/// the first hides the root even while the second still runs.
class ToastMessage : public eng::Component {
public:
    /// The toast's root object, shown while a sequence runs.
    eng::Ref<eng::GameObject> toast;
    eng::Ref<eng::Text> txt;

    /// Shows the localized term `key` for `duration` seconds between the fades.
    void showToast(const std::string& key, int duration);

    void Update() override;
    static void Reflect(eng::Fields<ToastMessage>& f);

private:
    struct Sequence {
        float duration = 0;
        float fadeIn = 0, hold = 0, fadeOut = 0;
        eng::Color restore;
    };
    /// Advances one sequence by `dt`; false once it has ended.
    bool Step(Sequence& s, float dt);
    std::vector<Sequence> running_;
    float pillAlpha_ = 1; ///< the backing image's own opacity
};
