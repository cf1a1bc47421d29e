#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"
#include "services/AudioType.h"

#include <functional>

/// A candidate that shows by itself whether it was the right pick: the right one lights up and grows
/// its mark, a wrong one flashes white, then goes dark and shows its cross. It stays tappable.
/// Its object needs a collider and a sprite (the colour that is tweened).
class CatEntry : public eng::Component, public eng::IPointerClickHandler {
public:
    using CorrectCallback = std::function<void(bool correct)>;

    bool isTrue = false;
    /// Wrong mark, inactive until a wrong tap.
    eng::Ref<eng::GameObject> falseObj;
    /// Right mark, scale 0 until a right tap grows it to full scale.
    eng::Ref<eng::GameObject> trueObj;
    AudioType winAudio = AudioType::TrueAnswer;
    CorrectCallback correctCallback;

    void SetCorrectCallback(CorrectCallback cb) { correctCallback = std::move(cb); }

    void OnPointerClick(eng::PointerEventData& e) override;

    static void Reflect(eng::Fields<CatEntry>& f);
};
