#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/locale/LanguageSource.h"

#include <string>

namespace eng {

/// A language setter: names one language (English name or code) of a term source and makes it
/// the current language when applied (stored, every text re-localized).
class SetLanguage : public Component {
public:
    std::string language;
    Ref<LanguageSource> source;

    /// False (logged) when the language is unknown or the source does not have it.
    bool ApplyLanguage();
    /// True when `language` is the current language.
    bool IsCurrent() const;

    static void Reflect(Fields<SetLanguage>& f);
};

} // namespace eng
