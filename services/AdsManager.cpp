#include "services/AdsManager.h"

#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Preferences.h"

ML_REGISTER_COMPONENT(AdsManager);

void AdsManager::Reflect(eng::Fields<AdsManager>& f) {
    f.Add("bannerID", &AdsManager::bannerID);
    f.Add("interID", &AdsManager::interID);
    f.Add("videoID", &AdsManager::videoID);
    f.Add("testDeviceIds", &AdsManager::testDeviceIds);
}

namespace {
AdsManager* Live(const char* what) {
    if (!AdsManager::instance)
        eng::Log::Warning("AdsManager.", what, ": no advert manager");
    return AdsManager::instance;
}
} // namespace

void AdsManager::ChangeScreen(PanelType type) {
    if (auto* m = Live("ChangeScreen"))
        m->DoChangeScreen(type);
}
void AdsManager::StartCountTime() {
    if (auto* m = Live("StartCountTime"))
        m->startCount = true;
}
void AdsManager::CheckAds() {
    if (auto* m = Live("CheckAds"))
        m->DoCheckAds();
}
void AdsManager::ShowBannerMainMenu(const std::string&) {
    if (auto* m = Live("ShowBannerMainMenu"))
        m->DoShowBannerMainMenu();
}
void AdsManager::ShowInterstitialAds() {
    if (auto* m = Live("ShowInterstitialAds"))
        m->DoShowInterstitialAds();
}
void AdsManager::ShowRewardVideo(Action rewardedCallback, Action closeCallback, Action loadFailCallback) {
    if (auto* m = Live("ShowRewardVideo"))
        m->DoShowRewardVideo(std::move(rewardedCallback), std::move(closeCallback),
                             std::move(loadFailCallback));
    else
        eng::Log::Debug("Cant Show reward video");
}
bool AdsManager::isRewardVideoAvaiable() {
    return instance && instance->isInitialize && instance->loadVideo;
}

void AdsManager::Awake() {
    if (!instance) {
        instance = this;
        limitTimeshowInter = eng::Preferences::GetFloat(PrefKeys::LIMIT_TIME_SHOW_INTER,
                                                        PrefKeys::LIMIT_TIME_SHOW_INTER_DEFAULT);
        updateTime = 0;
    }
    gameObject->DontDestroyOnLoad();
}

void AdsManager::Start() {}

void AdsManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void AdsManager::Update() {
    if (!startCount)
        return;
    updateTime += eng::Time::deltaTime;
    if (updateTime < limitTimeshowInter + bonusTime)
        return;
    startCount = false;
    if (currentPannel == PanelType::GamePanel || currentPannel == PanelType::RatePanel ||
        currentPannel == PanelType::CommingSoonPanel)
        pendingAds = true;
    else if (changeScreen)
        DoShowInterstitialAds();
    else
        pendingAds = true;
}

void AdsManager::DoChangeScreen(PanelType type) {
    currentPannel = type;
    changeScreen = true;
    if (pendingAds && type != PanelType::GamePanel && type != PanelType::RatePanel)
        DoShowBannerMainMenu();
}

void AdsManager::ResetPacing(float bonus) {
    startCount = true;
    changeScreen = false;
    pendingAds = false;
    updateTime = 0;
    bonusTime = bonus;
}

void AdsManager::DoCheckAds() {}
void AdsManager::DoShowBannerMainMenu() {}
void AdsManager::DoShowInterstitialAds() {}
void AdsManager::DoShowRewardVideo(Action, Action, Action) {
    eng::Log::Debug("Cant Show reward video");
}

void AdsManager::RequestAds() {}
void AdsManager::RequestBannerMainMenu() {}
void AdsManager::RequestInterstitial() {}
void AdsManager::RequestRewardVideo() {}
void AdsManager::checkInternetConnection(Action action) {
    if (action)
        action();
}

void AdsManager::HandleOnBannerMainMenuAdLoaded() {}
void AdsManager::HandleOnBannerMainMenuAdFail(const std::string&) {}
void AdsManager::HandleOnInterstitialLoaded() {}
void AdsManager::HandleOnInterstitialFailedToLoad(const std::string&) {}
void AdsManager::HandleOnInterstitialClosed() {}
void AdsManager::HandleRewardedAdCoinLoaded() {}
void AdsManager::HandleRewardedAdCoinLoadFail(const std::string&) {}
void AdsManager::HandleUserEarnedReward() {}
