#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "services/AdsType.h"
#include "ui/PanelType.h"
#include "ui/ParamDatas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace eng {
class FetchTask;
struct PushMessage;
} // namespace eng

/// The game's face towards analytics, remote configuration and messaging. One instance lives on a
/// scene object that survives scene loads; the tracking operations and the update check are static
/// and safe to call before (or without) that instance.
class FirebaseManager : public eng::Component {
public:
    static inline FirebaseManager* instance = nullptr;

    /// Result of the service's dependency check; 7 (unavailable for another reason) until answered.
    int dependencyStatus = 7;
    /// Remote counts, kept and stored but read by no rule of the game.
    int countshowInter = 2;
    int countshowInterAfterTen = 1;
    int countshowInterLose = 2;
    /// Offered as the remote default of the interstitial interval, seconds.
    float limitTimeshowInter = 30;
    /// Latest app version as last fetched or stored; empty when unknown.
    static inline std::string lastestVersion;

    static void FirebaseTrackLoadingGame();
    static void FirebaseTrackStartLevel(int levelNumber);
    static void FirebaseTrackEndLevel(int levelNumber);
    static void FirebaseTrackHomeScreen();
    static void FirebaseTrackSettingButton();
    /// Counts the view in the kind's stored total (the user property of the same name) first.
    static void FirebaseTrackAds(AdsType type, int level);
    static void FirebaseTrackWinLevel(int levelNumber);
    static void FirebaseTrackLoseLevel(int levelNumber);
    static void FirebaseTrackQuitGame(int levelNumber);

    /// Opens the update panel ("force_close" false) when the app's major version is below the
    /// stored latest one. Versions are "major.rest"; a text whose part before the first "." is not
    /// a decimal number counts as no version, and then nothing opens.
    static void CheckUpdate();
    /// The decimal number before the first "." (the whole text without one), or nothing.
    static std::optional<int> MajorVersion(const std::string& version);
    /// Opens a panel for the update check; null (the rule) goes through the panel manager.
    static inline std::function<void(PanelType, const ParamDatas&)> activePanel;

    /// The service reported its dependencies ready and was set up in this run.
    static inline bool firebaseInitialized = false;

    void InitializeFirebase();
    void FetchData();
    void FetchComplete(const eng::FetchTask& fetchTask);
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const eng::PushMessage& message);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<FirebaseManager>& f);
};
