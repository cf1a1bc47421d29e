#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

namespace eng {
class SkeletonAnimation;
}

/// A free chick: idles with a random one of three animations while it waits; a tap tells the
/// level, shrinks it away in 0.25 s and hides it. Its object needs a collider.
class Q40TouchController : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::SkeletonAnimation> anim;
    std::function<void()> clickCallback;

    void SetCallback(std::function<void()> cb) { clickCallback = std::move(cb); }

    void Start() override;
    void OnPointerClick(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Q40TouchController>& f);

private:
    void Idle();
};
