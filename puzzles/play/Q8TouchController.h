#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

namespace eng {
class GameObject;
class ParticleSystem;
} // namespace eng

/// A hidden thing: the first tap on it marks it found (note, true mark, a burst of stars) and
/// tells the level; later taps do nothing. Its object needs a collider.
class Q8TouchController : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::GameObject> note;
    eng::Ref<eng::GameObject> trueObj;
    eng::Ref<eng::ParticleSystem> starEff;
    bool founded = false;
    std::function<void()> checkFinishCallback;

    void SetCallback(std::function<void()> cb) { checkFinishCallback = std::move(cb); }

    void OnPointerClick(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Q8TouchController>& f);
};
