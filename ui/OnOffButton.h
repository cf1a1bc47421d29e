#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

/// A switch: a button with an "on" and an "off" picture, exactly one of them shown.
struct OnOffButton {
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::GameObject> onObj;
    eng::Ref<eng::GameObject> offObj;

    /// Shows onObj when `on`, offObj otherwise.
    void Set(bool on) const {
        if (eng::GameObject* o = onObj.Get())
            o->SetActive(on);
        if (eng::GameObject* o = offObj.Get())
            o->SetActive(!on);
    }

    static void Reflect(eng::Fields<OnOffButton>& f) {
        f.Add("btn", &OnOffButton::btn);
        f.Add("onObj", &OnOffButton::onObj);
        f.Add("offObj", &OnOffButton::offObj);
    }
};
