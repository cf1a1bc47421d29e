#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

/// Tap relay of a candidate that carries its own marks and a place to move to once the pick is
/// right. A tap reports the index to the level; disabled (EnableTouch(false)), it receives no taps.
class Q16TouchController : public eng::Component, public eng::IPointerClickHandler {
public:
    using Callback = std::function<void(int index)>;

    /// Position in its level's list; set by the level when it starts.
    int index = 0;
    /// Right and wrong marks, scale 0 until shown.
    eng::Ref<eng::GameObject> trueObj;
    eng::Ref<eng::GameObject> falseObj;
    /// World point the candidate moves to when the level is won (its z is kept).
    eng::Vec2 movePos;
    Callback callback;

    void SetCallback(Callback cb) { callback = std::move(cb); }
    void EnableTouch(bool enable) { SetEnabled(enable); }

    void OnPointerClick(eng::PointerEventData& e) override;

    static void Reflect(eng::Fields<Q16TouchController>& f);
};
