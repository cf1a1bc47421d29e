/*
 * Checks how Settings finds a value: from an environment variable first, then from settings.json,
 * then from the caller's fallback. The early tests write their own file and change variables
 * around it. The later ones look at the shipped file, both for the values the services need and
 * for web addresses that the test environment has to redirect to this machine.
 */
#include "tests/services/ServicesTest.h"

#include <set>

using namespace eng;

namespace {

class SettingsTest : public ServicesTest {};

TEST_F(SettingsTest, EnvironmentNames) {
    EXPECT_EQ(Settings::EnvName("clockUrl"), "MINDLOOM_CLOCK_URL");
    // Each capital inside the key starts a new word, so adLoadSeconds becomes AD_LOAD_SECONDS
    // behind the prefix.
    EXPECT_EQ(Settings::EnvName("adLoadSeconds"), "MINDLOOM_AD_LOAD_SECONDS");
    EXPECT_EQ(Settings::EnvName("appVersion"), "MINDLOOM_APP_VERSION");
    EXPECT_EQ(Settings::EnvName("remoteConfigUrl"), "MINDLOOM_REMOTE_CONFIG_URL");
}

TEST_F(SettingsTest, TheEnvironmentOverridesTheFileAndBadValuesFallBack) {
    // "odd" holds a number, so asking for it as a text must give the fallback.
    UseSettings({{"clockUrl", "http://file"}, {"adSeconds", 5}, {"adTestDeviceIds", {"A", "B"}}, {"odd", 3}});
    EXPECT_EQ(Settings::GetString("clockUrl"), "http://file");
    EXPECT_EQ(Settings::GetNumber("adSeconds", 1), 5);
    EXPECT_EQ(Settings::GetList("adTestDeviceIds"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Settings::GetString("odd", "x"), "x"); // not a text
    EXPECT_EQ(Settings::GetNumber("missing", 7), 7);

    // No reload follows, so the variables have to be looked up at the time of each read.
    setenv("MINDLOOM_CLOCK_URL", "http://env", 1);
    setenv("MINDLOOM_AD_SECONDS", "2.5", 1);
    setenv("MINDLOOM_AD_TEST_DEVICE_IDS", "C,,D", 1);
    EXPECT_EQ(Settings::GetString("clockUrl"), "http://env");
    EXPECT_EQ(Settings::GetNumber("adSeconds", 1), 2.5);
    // The empty entry between the two commas is dropped.
    EXPECT_EQ(Settings::GetList("adTestDeviceIds"), (std::vector<std::string>{"C", "D"}));
    setenv("MINDLOOM_AD_SECONDS", "soon", 1);
    // A variable that is not a number falls back to the file's 5, not straight to the caller's 1.
    EXPECT_EQ(Settings::GetNumber("adSeconds", 1), 5);
    // TearDown restores variables but removes none, so these would reach later tests.
    unsetenv("MINDLOOM_CLOCK_URL");
    unsetenv("MINDLOOM_AD_SECONDS");
    unsetenv("MINDLOOM_AD_TEST_DEVICE_IDS");

    WriteAsset("settings.json", "{ broken");
    Settings::Reload();
    // A file that cannot be parsed counts as empty; the address read from the earlier file is not
    // kept.
    EXPECT_EQ(Settings::GetString("clockUrl", "fallback"), "fallback");
}

TEST_F(SettingsTest, TheShippedSettingsHoldEveryKeyTheServicesRead) {
    Resources::SetRoot(MINDLOOM_ASSETS_DIR);
    // SetUp has unset the _URL overrides, so the addresses below are read from the shipped file.
    Settings::Reload();
    for (const char* key : {"clockUrl", "connectivityUrl", "adBannerId", "adInterstitialId", "adRewardedId"})
        EXPECT_FALSE(Settings::GetString(key).empty()) << key;
    EXPECT_EQ(Settings::GetString("remoteConfigUrl", "unset"), "");
    EXPECT_EQ(Settings::GetNumber("adLoadSeconds", 0), 1);
    EXPECT_EQ(Settings::GetNumber("adSeconds", 0), 5);
    auto devices = Settings::GetList("adTestDeviceIds");
    ASSERT_EQ(devices.size(), 4u);
    // Starts at 1, so the first entry is exempt from the form the others share: 32 uppercase hex
    // digits.
    for (size_t i = 1; i < devices.size(); ++i)
        EXPECT_TRUE(std::all_of(devices[i].begin(), devices[i].end(),
                                [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }) &&
                    devices[i].size() == 32)
            << devices[i];
}

TEST_F(SettingsTest, TheTestSuitePointsEveryShippedWebAddressAtLoopback) {
    // A new address setting that the suite does not override would make tests reach outside.
    if (!StartEnvironment().count("MINDLOOM_TEST_SUITE"))
        GTEST_SKIP() << "run outside ctest: the suite's environment is not set";
    std::ifstream in(std::string(MINDLOOM_ASSETS_DIR) + "/settings.json");
    // With exceptions off, a broken file gives a discarded value, which the next check rejects.
    nlohmann::json shipped = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(shipped.is_object());
    int addresses = 0;
    // Links are handed to the desktop (the suite's opener is `true`), never fetched.
    const std::set<std::string> links{"storeUrl", "storeWebUrl", "feedbackUrl", "fanPageUrl"};
    EXPECT_EQ(StartEnvironment().count("MINDLOOM_LINK_OPENER"), 1u);
    for (auto it = shipped.begin(); it != shipped.end(); ++it) {
        if (!it->is_string() || links.count(it.key()))
            continue;
        std::string v = it->get<std::string>();
        // Addresses are recognised by their value, so a new key is covered whatever its name.
        if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
            continue;
        ++addresses;
        SCOPED_TRACE(it.key());
        // The map from program start is used because SetUp has already removed these variables
        // from the live environment.
        auto env = StartEnvironment().find(Settings::EnvName(it.key()));
        ASSERT_NE(env, StartEnvironment().end()) << "no loopback override in the test environment";
        EXPECT_EQ(env->second.rfind("http://127.0.0.1:", 0), 0u) << env->second;
    }
    // Without a minimum, the test would pass even if the loop found no address.
    EXPECT_GE(addresses, 2); // the clock and the connectivity check at least
}

} // namespace
