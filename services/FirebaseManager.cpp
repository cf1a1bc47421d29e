/*
 * Sets up analytics, push messaging and remote configuration, records game events and compares app
 * versions. The first component to awake claims the instance; its Start asks for the dependency
 * check, and only an Available answer leads on to InitializeFirebase, FetchData and the message
 * handlers. A successful fetch writes its values to both the fields and Preferences. CheckUpdate
 * reads the version back from Preferences, so it can work from an earlier run's value before a
 * fetch has finished.
 */
#include "services/FirebaseManager.h"

#include "core/PrefKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/FetchTask.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Settings.h"
#include "engine/storage/Preferences.h"
#include "ui/PanelManager.h"

#include <ctime>
#include <string>

ML_REGISTER_COMPONENT(FirebaseManager);

void FirebaseManager::Reflect(eng::Fields<FirebaseManager>& f) {
    f.Add("countshowInter", &FirebaseManager::countshowInter);
    f.Add("countshowInterAfterTen", &FirebaseManager::countshowInterAfterTen);
    f.Add("countshowInterLose", &FirebaseManager::countshowInterLose);
    f.Add("limitTimeshowInter", &FirebaseManager::limitTimeshowInter);
}

namespace {
eng::AnalyticsService& Analytics() {
    return eng::AnalyticsService::Get();
}

// Formats in the device's local time zone. A four-digit year gives 19 characters, well inside the
// 64-byte buffer, and localtime_r fills the caller's own struct instead of a shared one.
std::string LocalTimeText(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}
} // namespace

// ---- start-up ----

void FirebaseManager::Awake() {
    if (!instance)
        instance = this;
    gameObject->DontDestroyOnLoad();
}

void FirebaseManager::Start() {
    if (instance != this)
        return;
    eng::Ref<FirebaseManager> self(this);
    Analytics().CheckAndFixDependencies([self](eng::DependencyStatus status) {
        FirebaseManager* m = self.Get();
        if (!m)
            return;
        m->dependencyStatus = static_cast<int>(status);
        // The status is stored before this test, so a failed check can still be read from the
        // field. Leaving here skips defaults, fetch and handlers, and firebaseInitialized is not
        // set.
        if (status != eng::DependencyStatus::Available) {
            eng::Log::Error("Could not resolve all Firebase dependencies: ",
                            eng::DependencyStatusName(status));
            return;
        }
        m->InitializeFirebase();
        Analytics().OnTokenReceived([self](const std::string& token) {
            if (self)
                self->OnTokenReceived(token);
        });
        Analytics().OnMessageReceived([self](const eng::PushMessage& msg) {
            if (self)
                self->OnMessageReceived(msg);
        });
    });
}

void FirebaseManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void FirebaseManager::InitializeFirebase() {
    eng::Log::Debug("Enabling data collection.");
    Analytics().SetAnalyticsCollectionEnabled(true);
    // Defaults are taken from the current fields, so they are offered before FetchComplete can
    // overwrite those. The interval is written through JSON, which turns 30 into "30.0", where
    // std::to_string would give "30.000000". The version default is empty unless one was loaded or
    // fetched earlier.
    eng::RemoteConfig::Get().SetDefaults({
        {std::string(PrefKeys::COUNT_SHOW_INTER), std::to_string(countshowInter)},
        {std::string(PrefKeys::COUNT_SHOW_INTER_AFTER_TEN), std::to_string(countshowInterAfterTen)},
        {std::string(PrefKeys::COUNT_SHOW_INTER_LOSE), std::to_string(countshowInterLose)},
        {std::string(PrefKeys::LASTEST_VERSION), lastestVersion},
        {std::string(PrefKeys::LIMIT_TIME_SHOW_INTER), nlohmann::json(limitTimeshowInter).dump()},
    });
    // Set before the fetch starts: true means the set-up ran, not that remote values have arrived.
    firebaseInitialized = true;
    FetchData();
    FirebaseTrackLoadingGame();
}

void FirebaseManager::FetchData() {
    eng::Log::Debug("Fetching Data");
    eng::Ref<FirebaseManager> self(this);
    // The fetch ends on the service's thread; what it stores is read on the main thread.
    eng::RemoteConfig::Get().FetchAsync(0)->ContinueWithOnMainThread([self](const eng::FetchTask& task) {
        if (self)
            self->FetchComplete(task);
    });
}

void FirebaseManager::FetchComplete(const eng::FetchTask& fetchTask) {
    // The task's outcome is only logged. What happens to the values depends on lastFetchStatus
    // below, which is examined even after a cancelled or faulted task.
    if (fetchTask.IsCanceled())
        eng::Log::Debug("Fetch canceled.");
    else if (fetchTask.IsFaulted())
        eng::Log::Debug("Fetch encountered an error.");
    else if (fetchTask.IsCompleted())
        eng::Log::Debug("Fetch completed successfully!");

    eng::RemoteConfig& config = eng::RemoteConfig::Get();
    eng::ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
    case eng::LastFetchStatus::Success: {
        // Activation has to come before the GetValue calls, since fetched values are served only
        // once they are active.
        config.ActivateFetched();
        eng::Log::Debug("Remote data loaded and ready (last fetch time ", LocalTimeText(info.fetchTime),
                        ").");
        // Stored as well as kept in the static, because CheckUpdate reloads the static from
        // Preferences and would otherwise lose this value.
        lastestVersion = config.GetValue(std::string(PrefKeys::LASTEST_VERSION)).StringValue();
        eng::Preferences::SetString(PrefKeys::LASTEST_VERSION, lastestVersion);
        countshowInter =
            static_cast<std::int32_t>(config.GetValue(std::string(PrefKeys::COUNT_SHOW_INTER)).LongValue());
        eng::Preferences::SetInt(PrefKeys::COUNT_SHOW_INTER, countshowInter);
        countshowInterAfterTen = static_cast<std::int32_t>(
            config.GetValue(std::string(PrefKeys::COUNT_SHOW_INTER_AFTER_TEN)).LongValue());
        eng::Preferences::SetInt(PrefKeys::COUNT_SHOW_INTER_AFTER_TEN, countshowInterAfterTen);
        countshowInterLose = static_cast<std::int32_t>(
            config.GetValue(std::string(PrefKeys::COUNT_SHOW_INTER_LOSE)).LongValue());
        eng::Preferences::SetInt(PrefKeys::COUNT_SHOW_INTER_LOSE, countshowInterLose);
        break;
    }
    // Fields and Preferences keep their earlier values on failure. Reasons other than the two
    // tested leave no log line.
    case eng::LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == eng::FetchFailureReason::Throttled)
            eng::Log::Debug("Fetch throttled until ", LocalTimeText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == eng::FetchFailureReason::Error)
            eng::Log::Debug("Fetch failed for unknown reason");
        break;
    case eng::LastFetchStatus::Pending:
        eng::Log::Debug("Latest Fetch call still pending.");
        break;
    }
}

void FirebaseManager::OnTokenReceived(const std::string&) {
    // The token itself stays out of every log and file.
    eng::Log::Debug("Received Registration Token");
}

void FirebaseManager::OnMessageReceived(const eng::PushMessage& message) {
    eng::Log::Debug("Received a new message from: " + message.from);
}

// ---- tracking ----

void FirebaseManager::FirebaseTrackLoadingGame() {
    eng::Log::Debug("FirebaseTrackLoadingGame");
    Analytics().LogEvent("screen_loading_splash");
}

// The level is part of the event name, so level 7 is logged as start_level_7, while
// FirebaseTrackQuitGame keeps one name and passes the level as a parameter.
void FirebaseManager::FirebaseTrackStartLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackStartLevel ", levelNumber);
    Analytics().LogEvent("start_level_" + std::to_string(levelNumber));
}

void FirebaseManager::FirebaseTrackEndLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackEndLevel ", levelNumber);
}

void FirebaseManager::FirebaseTrackHomeScreen() {
    eng::Log::Debug("FirebaseTrackHomeScreen");
    Analytics().LogEvent("screen_loaded_home");
}

void FirebaseManager::FirebaseTrackSettingButton() {
    eng::Log::Debug("FirebaseTrackSettingButton");
    Analytics().LogEvent("btn_click_settings");
}

void FirebaseManager::FirebaseTrackAds(AdsType type, int level) {
    eng::Log::Debug("FirebaseTrackAds ", AdsTypeName(type), " level ", level);
    // Kinds other than Video and Banner fall to TOTAL_INTER, and to the matching event below, so a
    // new kind would be counted there unless it gets its own branch.
    std::string_view key = type == AdsType::Video    ? PrefKeys::TOTAL_VIDEO
                           : type == AdsType::Banner ? PrefKeys::TOTAL_BANNER
                                                     : PrefKeys::TOTAL_INTER;
    // The first view stores the default plus one; a stored 4 becomes 5, and that same 5 goes out
    // as the user property.
    std::int32_t total = eng::Preferences::GetInt(key, PrefKeys::TOTAL_ADS_DEFAULT) + 1;
    eng::Preferences::SetInt(key, total);
    Analytics().SetUserProperty(std::string(key), std::to_string(total));
    if (type == AdsType::Video)
        Analytics().LogEvent("view_ads_video", {{"level", level}});
    else if (type == AdsType::Banner)
        Analytics().LogEvent("view_ads_banner");
    else
        Analytics().LogEvent("view_ads_inter", {{"level", level}, {"type_ads", AdsTypeName(type)}});
}

void FirebaseManager::FirebaseTrackWinLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackWinLevel ", levelNumber);
    Analytics().LogEvent("win_level_" + std::to_string(levelNumber));
}

void FirebaseManager::FirebaseTrackLoseLevel(int levelNumber) {
    eng::Log::Debug("FirebaseTrackLoseLevel ", levelNumber);
    Analytics().LogEvent("lose_level_" + std::to_string(levelNumber));
}

void FirebaseManager::FirebaseTrackQuitGame(int levelNumber) {
    eng::Log::Debug("FirebaseTrackQuitGame ", levelNumber);
    Analytics().LogEvent("quit_game", {{"level", levelNumber}});
}

// ---- update check ----

std::optional<int> FirebaseManager::MajorVersion(const std::string& version) {
    std::string major = version.substr(0, version.find('.'));
    // Nine digits reach at most 999999999, which fits an int; a tenth could overflow the sum
    // below.
    if (major.empty() || major.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : major) {
        // Signs, spaces and letters all reject the version, so "v2.1" gives nothing, while "12.4"
        // runs 1, then 1 * 10 + 2 = 12.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void FirebaseManager::CheckUpdate() {
    std::string appVersion = eng::Settings::GetString("appVersion", eng::Application::Version());
    if (appVersion.empty())
        appVersion = eng::Application::Version();
    std::optional<int> current = MajorVersion(appVersion);
    // Replaces the static with the stored text, so the check needs no instance. Empty means no
    // latest version is known, and the check ends without a log line.
    lastestVersion = eng::Preferences::GetString(PrefKeys::LASTEST_VERSION, "");
    if (lastestVersion.empty())
        return;
    std::optional<int> latest = MajorVersion(lastestVersion);
    if (!current || !latest) {
        eng::Log::Debug("CheckUpdate: no comparable versions (app ", appVersion, ", latest ", lastestVersion,
                        ")");
        return;
    }
    // Only major numbers count: app 1.9 against latest 2.0 gives 1 < 2 and goes on to the panel,
    // while 2.0 against 2.7 is equal and stops here.
    if (*current >= *latest)
        return;
    ParamDatas params{{"force_close", false}};
    if (activePanel)
        activePanel(PanelType::UpdatePannel, params);
    else if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::UpdatePannel, params);
    else
        eng::Log::Warning("CheckUpdate: version ", lastestVersion,
                          " is out, but no panel manager is running");
}
