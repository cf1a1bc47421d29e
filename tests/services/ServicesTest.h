/*
 * Gives the service tests a common fixture that isolates each test from the others and from the
 * machine. SetUp builds a private data folder, clears stored state, installs new platform services
 * and writes default settings; TearDown undoes what would outlast the test. In between, a test
 * changes settings with UseSettings, advances the engine with RunUntil and inspects the outcome
 * through AnalyticsLines and the captured log. Log lines may arrive from other threads, so the
 * list of them is shared under a mutex.
 */
#pragma once

#include "core/StaticData.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/net/MainThread.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalSocial.h"
#include "engine/services/Settings.h"
#include "engine/storage/Preferences.h"
#include "services/AdsManager.h"
#include "services/CloudClockBuilder.h"
#include "services/FirebaseManager.h"
#include "services/TimerHelper.h"
#include "tests/core/CoreTestUtil.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

/// Fresh services per test: a data folder of its own, new platform services, no managers, and a
/// settings file written by the test.
class ServicesTest : public CoreTest {
protected:
    void SetUp() override {
        // The base comes first because the data folder is created inside its assets_ folder.
        CoreTest::SetUp();
        // The suite's environment points every shipped address at loopback; these tests write
        // their own settings (with their own servers), which the environment would override.
        for (auto& [name, value] : StartEnvironment())
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "_URL") == 0)
                unsetenv(name.c_str());
        data_ = assets_ / "data";
        std::filesystem::create_directories(data_);
        eng::Application::SetPersistentDataPath(data_.string());
        eng::Application::SetOffline(false);
        // Every service here is on loopback: the machine's own network never matters.
        eng::Application::SetOnline(true);
        // Preferences are reloaded once the data path points at the new folder, then emptied so
        // that no stored value carries over.
        eng::Preferences::Reload();
        eng::Preferences::DeleteAll();
        TimerHelper::ResetForTests();
        eng::MainThread::Install();
        // Work queued by an earlier test must not run inside this one.
        eng::MainThread::Drain();
        FreshServices();
        CloudClockBuilder::ResetForTests();
        // Static fields outlive the game objects, so clearing the world does not reset them.
        FirebaseManager::lastestVersion.clear();
        FirebaseManager::firebaseInitialized = false;
        FirebaseManager::activePanel = nullptr;
        StaticData::userData = UserData::CreateNewUserData();
        StaticData::playLevel = 0;
        UseSettings({});
    }
    void TearDown() override {
        // Restores the variables present at program start, including the addresses SetUp removed.
        // A variable that a test adds is not in that map, so the test has to unset it itself.
        for (auto& [name, value] : StartEnvironment())
            setenv(name.c_str(), value.c_str(), 1);
        // Managers go first, so none is left when the queue is drained and the timers are reset.
        eng::World::Get().Clear();
        eng::MainThread::Drain();
        TimerHelper::ResetForTests();
        // The sink from CaptureLog holds a pointer to this fixture and must not outlive it.
        eng::Log::SetSink(nullptr);
        eng::Application::SetOffline(false);
        eng::Application::SetOnline(false);
        eng::Time::timeScale = 1;
        CoreTest::TearDown();
    }
    static void FreshServices() {
        eng::AdNetwork::Set(std::make_unique<eng::LocalAdNetwork>());
        eng::AnalyticsService::Set(std::make_unique<eng::FileAnalytics>());
        // No address is given, so tests that need a remote reply install their own configuration.
        eng::RemoteConfig::Set(std::make_unique<eng::HttpRemoteConfig>("", 10));
        eng::SocialService::Set(std::make_unique<eng::LocalSocial>());
    }
    /// The MINDLOOM_ variables the test program was started with.
    static const std::map<std::string, std::string>& StartEnvironment() {
        // Filled once, on the first call, which SetUp makes before it unsets anything. Later calls
        // return the same values whatever has happened to the environment since.
        static const std::map<std::string, std::string> start = [] {
            std::map<std::string, std::string> m;
            for (char** e = environ; *e; ++e) {
                std::string kv = *e;
                auto eq = kv.find('=');
                // The first '=' ends the name, so a value may contain more of them: MINDLOOM_X=a=b
                // gives the value a=b.
                if (kv.rfind("MINDLOOM_", 0) == 0 && eq != std::string::npos)
                    m[kv.substr(0, eq)] = kv.substr(eq + 1);
            }
            return m;
        }();
        return start;
    }
    /// The test defaults (quick adverts, no connectivity address) with `j` on top.
    void UseSettings(const nlohmann::json& j) {
        nlohmann::json all = {{"adLoadSeconds", 0.2},
                              {"adSeconds", 1.0},
                              {"connectivityUrl", ""},
                              {"adBannerId", "test/banner"},
                              {"adInterstitialId", "test/inter"},
                              {"adRewardedId", "test/video"}};
        // UseSettings({}) passes a JSON null, for which update would throw, so the defaults then
        // stand alone. Otherwise a given key replaces the default of that name and the remaining
        // defaults stay.
        if (j.is_object())
            all.update(j);
        WriteAsset("settings.json", all.dump());
        eng::Settings::Reload();
    }
    /// Runs frames of `dt` until `done` holds, for at most `realSeconds` (network replies take real
    /// time) and `maxFrames`.
    static bool RunUntil(const std::function<bool()>& done, float dt = 1.0f / 60, double realSeconds = 10,
                         int maxFrames = 100000) {
        // The deadline uses real time because frames run faster than the game time they stand for.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < end; ++i) {
            if (done())
                return true;
            eng::Engine::Get().Step(dt);
            // A short sleep after each 16 frames gives server and worker threads a chance to run.
            if (i % 16 == 15)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Checks once more, so a condition met by the last frame still counts.
        return done();
    }
    /// Every line of analytics.jsonl.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> out;
        // A file that does not exist yet gives no lines and so an empty list.
        std::ifstream in(data_ / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    /// Debug lines and above, from now on.
    void CaptureLog() {
        eng::Log::SetMinLevel(eng::LogLevel::Debug);
        eng::Log::SetSink([this](eng::LogLevel, const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        });
    }
    bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (auto& l : log_)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int CountLogged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (auto& l : log_)
            n += l.find(text) != std::string::npos;
        return n;
    }
    static void Tap(eng::Vec2 p) {
        eng::EventSystem::Get().Process(eng::InputEvent::PointerDown(p));
        eng::EventSystem::Get().Process(eng::InputEvent::PointerUp(p));
    }
    // A failed check leaves just this helper, so the calling test goes on without the tap.
    static void TapObject(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto p = eng::Automation::ScreenPointOf(o);
        ASSERT_TRUE(p.has_value()) << path;
        Tap(*p);
    }

    std::filesystem::path data_;
    std::mutex logMutex_;
    // Guarded by logMutex_.
    std::vector<std::string> log_;
};
