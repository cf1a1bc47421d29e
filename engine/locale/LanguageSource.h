#pragma once

#include "engine/core/Component.h"
#include "engine/locale/LocalizationManager.h"

#include <vector>

namespace eng {

/// The game's term source as a scene object sees it: the languages and their terms under
/// assets/locale (one source serves the whole game). Language setters refer to it.
class LanguageSource : public Component {
public:
    const std::vector<LanguageInfo>& Languages() const { return LocalizationManager::Languages(); }
    bool HasLanguage(const std::string& nameOrCode) const {
        return LocalizationManager::FindLanguage(nameOrCode) != nullptr;
    }
};

} // namespace eng
