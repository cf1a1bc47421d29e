/*
 * Publishes itself as the static instance and caches the language source found on its own object.
 */
#include "ui/LocalizeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/LanguageSource.h"

ML_REGISTER_COMPONENT(LocalizeManager);

void LocalizeManager::Start() {
    instance = this;
    languageSource = gameObject->GetComponent<eng::LanguageSource>();
    gameObject->DontDestroyOnLoad();
}

// A manager that has been replaced leaves its successor's pointer alone.
void LocalizeManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}
