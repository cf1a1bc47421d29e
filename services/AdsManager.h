#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "ui/PanelType.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Advert;
class WebRequest;
} // namespace eng

/// The single advert manager: initialises the advertising SDK after one network request, keeps a
/// banner, an interstitial and a rewarded video loaded, shows the banner, paces interstitials in
/// scaled game time against the screen the player is on, and plays rewarded videos for the panels.
/// The static operations forward to the instance and do nothing (logged) when there is none.
class AdsManager : public eng::Component {
public:
    using Action = std::function<void()>;

    static inline AdsManager* instance = nullptr;

    /// The SDK reported its initialisation complete.
    bool isInitialize = false;
    /// Ad unit ids; empty ones are taken from the settings when the manager awakens.
    std::string bannerID, interID, videoID;
    /// Test devices of the request configuration; empty takes the settings' list.
    std::vector<std::string> testDeviceIds;

    std::shared_ptr<eng::Advert> bannerViewMainMenu;
    std::shared_ptr<eng::Advert> interstitial;
    std::shared_ptr<eng::Advert> rewardedAd;

    bool loadBanner = false;
    bool loadInterstal = false;
    bool loadVideo = false;

    /// Screen last reported through ChangeScreen.
    PanelType currentPannel = PanelType::Home;
    /// The player changed screens since the last advert.
    bool changeScreen = false;
    /// An interstitial came due but was not shown.
    bool pendingAds = false;
    /// The interval is being counted.
    bool startCount = false;
    /// Scaled seconds counted since counting last restarted.
    float updateTime = 0;
    /// Interstitial interval, seconds (stored preference "limitTimeshowInter", default 30).
    float limitTimeshowInter = 30;
    /// Added to the interval: 5 after a rewarded video, 0 after an interstitial.
    float bonusTime = 0;
    /// False until the first interstitial load after start-up initialisation was reported.
    bool firstLoadInter = false;

    Action rewardAdsRewardedCallback;
    Action rewardAdsCloseCallback;

    // ---- called by the panels, the panel manager and the level framework ----
    static void ChangeScreen(PanelType type);
    static void StartCountTime();
    static void CheckAds();
    /// The argument is not used.
    static void ShowBannerMainMenu(const std::string& type = {});
    static void ShowInterstitialAds();
    /// `rewardedCallback` runs only when the player has earned the reward.
    static void ShowRewardVideo(Action rewardedCallback, Action closeCallback = {},
                                Action loadFailCallback = {});
    /// Initialised and a rewarded video is loaded.
    static bool isRewardVideoAvaiable();

    // ---- loading and SDK events ----
    void RequestAds();
    void RequestBannerMainMenu();
    void RequestInterstitial();
    void RequestRewardVideo();
    /// One GET to the connectivity address; `action` runs when it ends, whatever the outcome.
    void checkInternetConnection(Action action);

    void HandleOnBannerMainMenuAdLoaded();
    void HandleOnBannerMainMenuAdFail(const std::string& error);
    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialFailedToLoad(const std::string& error);
    void HandleOnInterstitialClosed();
    void HandleRewardedAdCoinLoaded();
    void HandleRewardedAdCoinLoadFail(const std::string& error);
    void HandleUserEarnedReward();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<AdsManager>& f);

private:
    void DoChangeScreen(PanelType type);
    void DoCheckAds();
    void DoShowBannerMainMenu();
    void DoShowInterstitialAds();
    void DoShowRewardVideo(Action rewardedCallback, Action closeCallback, Action loadFailCallback);
    void ResetPacing(float bonus);
    /// Asks the SDK to start; `startUp` marks the first interstitial load as the start-up one.
    void InitializeSdk(bool startUp);
    void HandleRewardedAdClosed();
    void WireRewarded();

    bool initializing_ = false;
    bool earnedThisShow_ = false;

    std::shared_ptr<eng::WebRequest> connectionRequest_;
    Action connectionAction_;
};
