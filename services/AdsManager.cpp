/*
 * Loads and shows banner, interstitial and rewarded adverts through one shared instance, which the
 * static entry points forward to. Start runs a connection request, whose end, seen in Update,
 * starts the SDK; its answer then requests all three formats. The load flags follow the SDK events
 * and decide what can be shown. Update also counts the time between interstitials: when it is up,
 * one is shown or pendingAds is set, depending on the current panel and on whether the screen has
 * changed. ResetPacing begins the next interval.
 */
#include "services/AdsManager.h"

#include "core/PrefKeys.h"
#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/WebRequest.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Settings.h"
#include "engine/storage/Preferences.h"
#include "services/FirebaseManager.h"

ML_REGISTER_COMPONENT(AdsManager);

void AdsManager::Reflect(eng::Fields<AdsManager>& f) {
    f.Add("bannerID", &AdsManager::bannerID);
    f.Add("interID", &AdsManager::interID);
    f.Add("videoID", &AdsManager::videoID);
    f.Add("testDeviceIds", &AdsManager::testDeviceIds);
}

namespace {
// Returns null after a warning when no manager exists, and the entry point then does nothing more.
AdsManager* Live(const char* what) {
    if (!AdsManager::instance)
        eng::Log::Warning("AdsManager.", what, ": no advert manager");
    return AdsManager::instance;
}

// On these panels an interstitial that falls due is held back through pendingAds.
bool KeepsAdvertsWaiting(PanelType p) {
    return p == PanelType::GamePanel || p == PanelType::RatePanel || p == PanelType::CommingSoonPanel;
}
} // namespace

// ---- static entry points ----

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
// Without a manager none of the callbacks is run.
void AdsManager::ShowRewardVideo(Action rewardedCallback, Action closeCallback, Action loadFailCallback) {
    if (auto* m = Live("ShowRewardVideo"))
        m->DoShowRewardVideo(std::move(rewardedCallback), std::move(closeCallback),
                             std::move(loadFailCallback));
    else
        eng::Log::Debug("Cant Show reward video");
}
// Asks the instance directly rather than through Live, so a missing manager simply means false,
// with no warning.
bool AdsManager::isRewardVideoAvaiable() {
    return instance && instance->isInitialize && instance->loadVideo;
}

// ---- lifecycle ----

void AdsManager::Awake() {
    // The first manager to awaken becomes the instance; Start does nothing on a later one.
    if (!instance) {
        instance = this;
        limitTimeshowInter = eng::Preferences::GetFloat(PrefKeys::LIMIT_TIME_SHOW_INTER,
                                                        PrefKeys::LIMIT_TIME_SHOW_INTER_DEFAULT);
        updateTime = 0;
    }
    gameObject->DontDestroyOnLoad();
    // Values set on the component win; the settings fill in only what is empty.
    if (bannerID.empty())
        bannerID = eng::Settings::GetString("adBannerId");
    if (interID.empty())
        interID = eng::Settings::GetString("adInterstitialId");
    if (videoID.empty())
        videoID = eng::Settings::GetString("adRewardedId");
    if (testDeviceIds.empty())
        testDeviceIds = eng::Settings::GetList("adTestDeviceIds");
}

void AdsManager::Start() {
    if (instance != this)
        return;
    eng::AdNetwork::Get().SetRequestConfiguration(testDeviceIds);
    // Set before the connection request, so that a CheckAds call in the meantime does not start a
    // second initialisation.
    initializing_ = true;
    checkInternetConnection([this] { InitializeSdk(true); });
}

void AdsManager::OnDestroy() {
    // A manager that is not the instance must not clear the pointer to the one that is.
    if (instance == this)
        instance = nullptr;
    connectionRequest_.reset();
    bannerViewMainMenu.reset();
    interstitial.reset();
    rewardedAd.reset();
}

void AdsManager::Update() {
    if (connectionRequest_ && connectionRequest_->isDone()) {
        // The answer is not inspected: without a network the initialisation goes on all the same.
        connectionRequest_.reset();
        if (auto action = std::move(connectionAction_))
            action();
    }
    if (!startCount)
        return;
    updateTime += eng::Time::deltaTime;
    // With a limit of 30 and a bonus of 5 the advert falls due after 35 s.
    if (updateTime < limitTimeshowInter + bonusTime)
        return;
    // Counting stops once the time is up. updateTime keeps its value until ResetPacing, so a
    // StartCountTime before that makes the next Update come straight back here.
    startCount = false;
    if (KeepsAdvertsWaiting(currentPannel))
        pendingAds = true;
    else if (changeScreen)
        DoShowInterstitialAds();
    else
        pendingAds = true;
}

// ---- initialisation and loading ----

void AdsManager::checkInternetConnection(Action action) {
    connectionAction_ = std::move(action);
    connectionRequest_ = eng::WebRequest::Get(eng::Settings::GetString("connectivityUrl"), 10);
}

void AdsManager::InitializeSdk(bool startUp) {
    initializing_ = true;
    // The SDK may answer after the manager is gone, so the callback holds a Ref and tests it
    // instead of relying on this.
    eng::Ref<AdsManager> self(this);
    eng::AdNetwork::Get().Initialize([self, startUp](const std::string& status) {
        AdsManager* m = self.Get();
        if (!m)
            return;
        eng::Log::Debug("Initialization complete :" + status);
        m->initializing_ = false;
        m->isInitialize = true;
        // Makes HandleOnInterstitialLoaded treat the next load as the first one, which shows
        // nothing by itself.
        if (startUp)
            m->firstLoadInter = false;
        m->RequestAds();
    });
}

void AdsManager::DoCheckAds() {
    if (!isInitialize) {
        // One initialisation at a time: a level started while it runs must not ask twice.
        if (initializing_)
            return;
        initializing_ = true;
        checkInternetConnection([this] { InitializeSdk(false); });
        return;
    }
    // Asks again only for formats whose flag is down: those not loaded yet, those that failed, and
    // an interstitial or video already shown.
    if (!loadBanner)
        RequestBannerMainMenu();
    if (!loadVideo)
        RequestRewardVideo();
    if (!loadInterstal)
        RequestInterstitial();
}

void AdsManager::RequestAds() {
    RequestBannerMainMenu();
    RequestRewardVideo();
    RequestInterstitial();
}

void AdsManager::RequestBannerMainMenu() {
    eng::Ref<AdsManager> self(this);
    bannerViewMainMenu = eng::AdNetwork::Get().Create(eng::AdFormat::Banner, bannerID);
    bannerViewMainMenu->onAdLoaded = [self] {
        if (self)
            self->HandleOnBannerMainMenuAdLoaded();
    };
    bannerViewMainMenu->onAdFailedToLoad = [self](const std::string& e) {
        if (self)
            self->HandleOnBannerMainMenuAdFail(e);
    };
    bannerViewMainMenu->Load();
}

void AdsManager::WireRewarded() {
    eng::Ref<AdsManager> self(this);
    rewardedAd->onUserEarnedReward = [self](const std::string&, double) {
        if (self)
            self->HandleUserEarnedReward();
    };
    rewardedAd->onAdLoaded = [self] {
        if (self)
            self->HandleRewardedAdCoinLoaded();
    };
    rewardedAd->onAdFailedToLoad = [self](const std::string& e) {
        if (self)
            self->HandleRewardedAdCoinLoadFail(e);
    };
    rewardedAd->onAdClosed = [self] {
        if (self)
            self->HandleRewardedAdClosed();
    };
}

void AdsManager::RequestRewardVideo() {
    rewardedAd = eng::AdNetwork::Get().Create(eng::AdFormat::Rewarded, videoID);
    // The handlers are attached before Load, so even an immediate answer finds them.
    WireRewarded();
    rewardedAd->Load();
}

void AdsManager::RequestInterstitial() {
    eng::Ref<AdsManager> self(this);
    interstitial = eng::AdNetwork::Get().Create(eng::AdFormat::Interstitial, interID);
    interstitial->onAdClosed = [self] {
        if (self)
            self->HandleOnInterstitialClosed();
    };
    interstitial->onAdFailedToLoad = [self](const std::string& e) {
        if (self)
            self->HandleOnInterstitialFailedToLoad(e);
    };
    interstitial->onAdLoaded = [self] {
        if (self)
            self->HandleOnInterstitialLoaded();
    };
    interstitial->Load();
}

// ---- SDK events ----

void AdsManager::HandleOnBannerMainMenuAdLoaded() {
    eng::Log::Debug("Loaded Banner");
    loadBanner = true;
    if (bannerViewMainMenu)
        bannerViewMainMenu->Show();
}

void AdsManager::HandleOnBannerMainMenuAdFail(const std::string& error) {
    eng::Log::Debug("Loaded Banner Fail");
    eng::Log::Debug("banner: ", error);
    loadBanner = false;
}

void AdsManager::HandleOnInterstitialLoaded() {
    eng::Log::Debug("Loaded InterAds");
    loadInterstal = true;
    // The first load after start-up is only noted, even when an advert is pending. A later one
    // pays off a pending advert at once, unless the panel keeps it waiting.
    if (!firstLoadInter) {
        firstLoadInter = true;
        return;
    }
    if (pendingAds && !KeepsAdvertsWaiting(currentPannel))
        DoShowInterstitialAds();
}

void AdsManager::HandleOnInterstitialFailedToLoad(const std::string& error) {
    eng::Log::Debug("Loaded InterAds fail");
    eng::Log::Debug("interstitial: ", error);
    loadInterstal = false;
}

void AdsManager::HandleOnInterstitialClosed() {
    eng::Log::Debug("HandleOnInterstitialClosed");
    // Loads into the same object, so its handlers stay attached.
    if (interstitial)
        interstitial->Load();
    ResetPacing(0);
}

void AdsManager::HandleRewardedAdCoinLoaded() {
    eng::Log::Debug("Loaded VideoAds");
    loadVideo = true;
}

void AdsManager::HandleRewardedAdCoinLoadFail(const std::string& error) {
    eng::Log::Debug("Loaded VideoAds Fail");
    eng::Log::Debug("rewarded video: ", error);
    loadVideo = false;
}

void AdsManager::HandleUserEarnedReward() {
    // Tells HandleRewardedAdClosed that the next video is already requested here, so closing does
    // not load a second time.
    earnedThisShow_ = true;
    if (rewardedAd)
        rewardedAd->Load();
    ResetPacing(5);
    if (rewardAdsRewardedCallback) {
        // The reward may start another video, which replaces the stored callback while this one is
        // still running.
        Action reward = rewardAdsRewardedCallback;
        reward();
    }
}

void AdsManager::HandleRewardedAdClosed() {
    // Closed before its end: no reward, but the next video must still be there to watch.
    if (!earnedThisShow_ && rewardedAd)
        rewardedAd->Load();
}

// ---- showing ----

void AdsManager::DoChangeScreen(PanelType type) {
    currentPannel = type;
    // Stays true until the next ResetPacing; Update shows a due interstitial only if the screen
    // changed during the interval.
    changeScreen = true;
    if (pendingAds && type != PanelType::GamePanel && type != PanelType::RatePanel)
        DoShowBannerMainMenu();
}

// Starts a new interval from zero and forgets a pending advert; bonus lengthens this interval
// only, as the next reset overwrites it.
void AdsManager::ResetPacing(float bonus) {
    startCount = true;
    changeScreen = false;
    pendingAds = false;
    updateTime = 0;
    bonusTime = bonus;
}

void AdsManager::DoShowBannerMainMenu() {
    if (bannerViewMainMenu && loadBanner) {
        eng::Log::Debug("AAAA Show Banner");
        bannerViewMainMenu->Show();
    } else {
        eng::Log::Debug("AAAA Cant Show Banner");
    }
}

void AdsManager::DoShowInterstitialAds() {
    if (interstitial && loadInterstal) {
        interstitial->Show();
        // Lowered on showing; the load begun when the advert closes raises it again.
        loadInterstal = false;
    } else {
        // A rewarded video stands in when no interstitial is ready. Its empty callbacks also
        // replace those of an earlier video, so no old reward is paid again.
        DoShowRewardVideo({}, {}, {});
    }
}

void AdsManager::DoShowRewardVideo(Action rewardedCallback, Action closeCallback, Action) {
    // A refusal leaves the stored callbacks and the pacing as they were.
    if (!rewardedAd || !rewardedAd->IsLoaded() || !loadVideo) {
        eng::Log::Debug("Cant Show reward video");
        return;
    }
    eng::Log::Debug("Show reward video");
    rewardAdsCloseCallback = std::move(closeCallback);
    rewardAdsRewardedCallback = std::move(rewardedCallback);
    // The interval restarts when the video is shown, and once more if the reward is earned.
    ResetPacing(5);
    FirebaseManager::FirebaseTrackAds(AdsType::Video, StaticData::playLevel);
    // Shown once: until the next load the panels must not offer it.
    loadVideo = false;
    // Cleared before Show, so a reward from the previous video cannot pass for one from this.
    earnedThisShow_ = false;
    rewardedAd->Show();
}
