#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

/// Plain tap relay: a tap on its object runs the level's callback. The object needs a collider so
/// taps find it; a disabled relay receives no taps.
class Q13TouchController : public eng::Component, public eng::IPointerClickHandler {
public:
    using TapCallback = std::function<void()>;

    TapCallback tapCallback;

    void SetTapCallback(TapCallback cb) { tapCallback = std::move(cb); }

    void OnPointerClick(eng::PointerEventData& e) override;

    static void Reflect(eng::Fields<Q13TouchController>& f);
};
