#include "services/FirebaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(FirebaseManager);

void FirebaseManager::Reflect(eng::Fields<FirebaseManager>& f) {
    f.Add("countshowInter", &FirebaseManager::countshowInter);
    f.Add("countshowInterAfterTen", &FirebaseManager::countshowInterAfterTen);
    f.Add("countshowInterLose", &FirebaseManager::countshowInterLose);
    f.Add("limitTimeshowInter", &FirebaseManager::limitTimeshowInter);
}

void FirebaseManager::Awake() {
    if (!instance)
        instance = this;
    gameObject->DontDestroyOnLoad();
}

void FirebaseManager::Start() {}

void FirebaseManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void FirebaseManager::FirebaseTrackLoadingGame() {
    eng::Log::Debug("FirebaseTrackLoadingGame");
}
void FirebaseManager::FirebaseTrackStartLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackStartLevel ", levelNumber);
}
void FirebaseManager::FirebaseTrackEndLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackEndLevel ", levelNumber);
}
void FirebaseManager::FirebaseTrackHomeScreen() {
    eng::Log::Debug("FirebaseTrackHomeScreen");
}
void FirebaseManager::FirebaseTrackSettingButton() {
    eng::Log::Debug("FirebaseTrackSettingButton");
}
void FirebaseManager::FirebaseTrackAds(AdsType type, int level) {
    eng::Log::Debug("FirebaseTrackAds ", AdsTypeName(type), " ", level);
}
void FirebaseManager::FirebaseTrackWinLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackWinLevel ", levelNumber);
}
void FirebaseManager::FirebaseTrackLoseLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackLoseLevel ", levelNumber);
}
void FirebaseManager::FirebaseTrackQuitGame(int levelNumber) {
    eng::Log::Debug("FirebaseTrackQuitGame ", levelNumber);
}

void FirebaseManager::CheckUpdate() {}
