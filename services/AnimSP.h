#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <functional>
#include <memory>
#include <vector>

/// Functions that animation clips call at their key frames ("AnimSP.TriggerEnd" and the others
/// below as clip events): flip to the next sprite, hide an object, report the end. Whoever waits
/// for a clip's end sets finishAction first; it is kept after it runs and runs again at the next
/// end call unless replaced.
class AnimSP : public eng::Component {
public:
    eng::Ref<eng::GameObject> keyObj;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    eng::Ref<eng::SpriteRenderer> sprite;
    int currentSprite = 0;
    std::function<void()> finishAction;

    void SetAction(std::function<void()> action) { finishAction = std::move(action); }
    /// Hides keyObj (when set), then runs finishAction (when set).
    void HideObject();
    /// The same as HideObject.
    void Deactive() { HideObject(); }
    /// Advances currentSprite, wrapping to 0 after the last, and shows that sprite.
    void ChangeSprite();
    /// Runs finishAction (when set).
    void TriggerEnd();

    static void Reflect(eng::Fields<AnimSP>& f);
};
