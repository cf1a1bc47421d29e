#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/locale/SetLanguage.h"
#include "engine/ui/Text.h"

/// One entry of the language list: the setter of its language (on the button's object) and the
/// button's text, which shows red for the current language.
struct LanguageButton {
    eng::Ref<eng::SetLanguage> setLanguage;
    eng::Ref<eng::Text> text;

    static void Reflect(eng::Fields<LanguageButton>& f) {
        f.Add("setLanguage", &LanguageButton::setLanguage);
        f.Add("text", &LanguageButton::text);
    }
};
