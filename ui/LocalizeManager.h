#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace eng {
class LanguageSource;
}

/// Holds the game's term source for the screens; its object survives scene changes.
class LocalizeManager : public eng::Component {
public:
    static inline LocalizeManager* instance = nullptr;

    eng::Ref<eng::LanguageSource> languageSource;
    eng::LanguageSource* LanguageSource() const { return languageSource.Get(); }

    void Start() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<LocalizeManager>&) {}
};
