/*
 * Brings up the social SDK and ties game time to whether the game is visible. Awake lets the first
 * component claim the shared instance; Start then either activates an SDK that is already up or
 * begins Init, whose two callbacks lead to InitCallback and OnHideUnity.
 */
#include "services/FacebookManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/SocialService.h"

ML_REGISTER_COMPONENT(FacebookManager);

void FacebookManager::Awake() {
    if (!instance)
        instance = this;
    gameObject->DontDestroyOnLoad();
}

void FacebookManager::Start() {
    if (instance != this)
        return;
    eng::SocialService& sdk = eng::SocialService::Get();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // Both callbacks hold this reference and test it, so one arriving after the component is gone
    // does nothing.
    eng::Ref<FacebookManager> self(this);
    sdk.Init(
        [self] {
            if (self)
                self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self)
                self->OnHideUnity(isGameShown);
        });
}

void FacebookManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void FacebookManager::InitCallback() {
    if (eng::SocialService::Get().IsInitialized())
        eng::SocialService::Get().ActivateApp();
    else
        eng::Log::Debug("Failed to Initialize the Facebook SDK");
}

void FacebookManager::OnHideUnity(bool isGameShown) {
    eng::Time::timeScale = isGameShown ? 1.0f : 0.0f;
}
