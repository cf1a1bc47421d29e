#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

/// Tap relay with an index: a tap on its object reports the index to the level. The object needs a
/// collider so taps find it. Disabled (EnableTouch(false)), it receives no taps.
class Q10TouchController : public eng::Component, public eng::IPointerClickHandler {
public:
    using Callback = std::function<void(int index)>;

    /// Position in its level's list; set by the level when it starts.
    int index = 0;
    Callback callback;

    void SetCallback(Callback cb) { callback = std::move(cb); }
    void EnableTouch(bool enable) { SetEnabled(enable); }

    void OnPointerClick(eng::PointerEventData& e) override;

    static void Reflect(eng::Fields<Q10TouchController>& f);
};
