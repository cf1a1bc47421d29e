/*
 * Switches the current language through LocalizationManager, after first checking an assigned term
 * source for it.
 */
#include "engine/locale/SetLanguage.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(SetLanguage);

void SetLanguage::Reflect(Fields<SetLanguage>& f) {
    f.Add("language", &SetLanguage::language);
    f.Add("source", &SetLanguage::source);
}

bool SetLanguage::ApplyLanguage() {
    if (LanguageSource* s = source.Get(); s && !s->HasLanguage(language)) {
        Log::Error("SetLanguage: the term source has no language \"", language, "\"");
        return false;
    }
    return LocalizationManager::SetLanguage(language);
}

bool SetLanguage::IsCurrent() const {
    // Compares codes after a lookup, so it works whether language holds a name or a code; an
    // unknown language gives false.
    const LanguageInfo* l = LocalizationManager::FindLanguage(language);
    return l && l->code == LocalizationManager::CurrentLanguageCode();
}

} // namespace eng
