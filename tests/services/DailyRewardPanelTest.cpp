/*
 * Drives the daily reward panel and the home badge through a small scene built in code, with
 * DailyRewards and DailyRewardManager on one object supplying the day on offer. Button clicks are
 * invoked directly, and the tests then read tile states, button states and the hint count. Most
 * tests use the device clock, while those about fetching set up a local HTTP server as the cloud
 * clock. The claim state lives in Preferences and StaticData, outside the scene, so it outlasts
 * the objects that wrote it.
 */
#include "services/DailyRewardPanel.h"
#include "engine/locale/Localize.h"
#include "engine/services/AdvertView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/DailyRewardManager.h"
#include "services/DailyRewardUI.h"
#include "services/DailyRewards.h"
#include "tests/net/LocalServer.h"
#include "tests/services/ServicesTest.h"
#include "ui/Home.h"

using namespace eng;

namespace {

using State = DailyRewardUI::RewardState;

class DailyRewardPanelTest : public ServicesTest {
protected:
    // Runs frames until the clock has either come in or failed, so a test that needs to see the
    // fetch under way has to build the objects itself. An empty clockUrl leaves the component's
    // own clock list in place.
    DailyRewards* MakeRewards(bool cloud = false, std::string clockUrl = {}) {
        GameObject* o = GameObject::New("DailyRewardManager");
        auto* d = o->AddComponent<DailyRewards>();
        d->useCloudClock = cloud;
        if (!clockUrl.empty()) {
            CloudClock c;
            c.url = clockUrl;
            d->cloudClockList = {c};
        }
        o->AddComponent<DailyRewardManager>();
        EXPECT_TRUE(RunUntil([d] { return d->isInitialized || d->isErrorConnect; }));
        return d;
    }
    static Button* MakeButton(GameObject* parent, const char* name) {
        return GameObject::New(name, parent)->AddComponent<Button>();
    }
    /// A panel with seven tiles, built inactive and then shown.
    DailyRewardPanel* MakePanel() {
        GameObject* root = GameObject::New("DailyRewardPanel");
        // While root is inactive the fields can be filled in any order. Once SetActive(true) shows
        // the panel, its buttons and all seven tiles are there to be used, and the one frame after
        // that lets it refresh.
        root->SetActive(false);
        auto* p = root->AddComponent<DailyRewardPanel>();
        p->panelType = PanelType::DailyRewardPanel;
        p->claimBtn = MakeButton(root, "claimBtn");
        p->watchAdsBtn = MakeButton(root, "watchAdsBtn");
        p->closeBtn = MakeButton(root, "closeBtn");
        p->retryBtn = MakeButton(root, "retryBtn");
        p->hintCountText = GameObject::New("hintCountText", root)->AddComponent<Text>();
        GameObject* status = GameObject::New("statusText", root);
        status->AddComponent<Text>();
        p->statusText = status->AddComponent<Localize>();
        for (int day = 1; day <= 7; ++day) {
            GameObject* t = GameObject::New("day" + std::to_string(day), root);
            auto* tile = t->AddComponent<DailyRewardUI>();
            // Days count from 1 and the list from 0, so day 1 is lstDaily[0] and day 7 is
            // lstDaily[6].
            tile->day = day;
            GameObject* label = GameObject::New("label", t);
            label->AddComponent<Text>();
            tile->dayParams = label->AddComponent<Localize>();
            tile->activeObj = GameObject::New("activeObj", t);
            tile->deactiveObj = GameObject::New("deactiveObj", t);
            tile->doneObj = GameObject::New("doneObj", t);
            p->lstDaily.push_back(tile);
        }
        root->SetActive(true);
        Frames(1);
        return p;
    }
    static std::vector<State> States(DailyRewardPanel* p) {
        std::vector<State> out;
        for (auto& t : p->lstDaily)
            out.push_back(t->state);
        return out;
    }
};

TEST_F(DailyRewardPanelTest, AFreshInstallClaimsDayOneFromThePanel) {
    MakeRewards();
    DailyRewardPanel* p = MakePanel();
    EXPECT_EQ(p->lstDaily[0]->dayParams->GetParameter("DAY_INDEX"), "1");
    EXPECT_EQ(p->lstDaily[6]->dayParams->GetParameter("DAY_INDEX"), "7");
    // With nothing claimed yet only day 1 is on offer, and the other six tiles stay unavailable.
    std::vector<State> fresh(7, State::UNCLAIMED_UNAVAILABLE);
    fresh[0] = State::UNCLAIMED_AVAILABLE;
    EXPECT_EQ(States(p), fresh);
    EXPECT_TRUE(p->lstDaily[0]->activeObj->ActiveSelf());
    EXPECT_FALSE(p->lstDaily[1]->activeObj->ActiveSelf());
    EXPECT_TRUE(p->claimBtn->interactable);
    EXPECT_FALSE(p->statusText->gameObject->ActiveSelf());
    EXPECT_EQ(p->hintCountText->text, "x3");

    p->claimBtn->onClick.Invoke();
    // Day 1 pays one hint, taking 3 to 4. No frame runs between the press and these checks, so the
    // click itself has to pay the hint and redraw both the tile and the counter.
    EXPECT_EQ(StaticData::userData.hintCount, 4);
    EXPECT_EQ(p->hintCountText->text, "x4");
    EXPECT_EQ(p->lstDaily[0]->state, State::CLAIMED);
    EXPECT_TRUE(p->lstDaily[0]->doneObj->ActiveSelf());
    EXPECT_TRUE(p->lstDaily[0]->deactiveObj->ActiveSelf());
    EXPECT_FALSE(p->claimBtn->interactable);
    EXPECT_FALSE(p->watchAdsBtn->interactable);
}

TEST_F(DailyRewardPanelTest, TilesFollowTheCycle) {
    DailyRewards* d = MakeRewards();
    DateTime claimed = *DateTime::FromParts(2026, 12, 10, 8, 0, 0, 0, DateTime::Kind::Local);
    Preferences::SetInt("LastReward", 3);
    Preferences::SetString("LastRewardTime", claimed.ToRoundTrip());
    // 25 hours after 8:00 on the 10th is 9:00 on the 11th. One full 24-hour period has passed
    // since day 3 was claimed, so day 4 is on offer and days 1 to 3 show as claimed.
    d->now = claimed.AddHours(25);
    // Reads the stored day and time back from Preferences, so both must be written, and now set,
    // before this call.
    d->CheckRewards();
    DailyRewardPanel* p = MakePanel();
    EXPECT_EQ(States(p), (std::vector<State>{State::CLAIMED, State::CLAIMED, State::CLAIMED,
                                             State::UNCLAIMED_AVAILABLE, State::UNCLAIMED_UNAVAILABLE,
                                             State::UNCLAIMED_UNAVAILABLE, State::UNCLAIMED_UNAVAILABLE}));
}

TEST_F(DailyRewardPanelTest, WatchingAVideoDoublesTheClaim) {
    auto* ads = GameObject::New("AdsManager")->AddComponent<AdsManager>();
    // The video has to be loaded before the panel is shown, as the watch button is expected to be
    // enabled from the start.
    ASSERT_TRUE(RunUntil([ads] { return ads->loadVideo; }));
    DailyRewards* d = MakeRewards();
    // With a reward of 2 the doubled claim pays 4, so 3 hints become 7. A claim that was not
    // doubled would stop at 5.
    d->rewards[0].reward = 2;
    DailyRewardPanel* p = MakePanel();
    EXPECT_TRUE(p->watchAdsBtn->interactable);
    p->watchAdsBtn->onClick.Invoke();
    EXPECT_EQ(StaticData::userData.hintCount, 3); // nothing until the video has run and closed
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Advert/closeBtn") != nullptr; }));
    TapObject("Advert/closeBtn");
    Frames(1);
    EXPECT_EQ(StaticData::userData.hintCount, 7);
    EXPECT_TRUE(p->claimAds);
    EXPECT_EQ(p->lstDaily[0]->state, State::CLAIMED);
    EXPECT_EQ(p->hintCountText->text, "x7");
}

TEST_F(DailyRewardPanelTest, ThePanelSaysTheTimeIsComingOrFailedAndARetryFetchesItAgain) {
    LocalServer server;
    std::atomic<int> hits{0};
    std::atomic<bool> up{false};
    // The body holds a readable time in both cases, so the status alone decides between failure
    // and success. The counter and the switch are atomic because the handler runs outside the
    // test's own thread.
    server.server.Get("/clock", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = up ? 200 : 503;
        res.set_content(R"({"datetime": "2026-12-23T04:43:00.123456-05:00"})", "application/json");
    });
    // The claim and retry buttons swap places: exactly one of them is shown. A failed ASSERT in
    // here leaves only this lambda, not the test, and the SCOPED_TRACE around each call tells
    // which phase it was.
    auto expectStatus = [](DailyRewardPanel* p, const char* term, bool retry) {
        ASSERT_TRUE(p->statusText->gameObject->ActiveSelf());
        EXPECT_EQ(p->statusText->term, term);
        EXPECT_EQ(p->retryBtn->gameObject->ActiveSelf(), retry);
        EXPECT_EQ(p->claimBtn->gameObject->ActiveSelf(), !retry);
        EXPECT_FALSE(p->claimBtn->interactable);
        EXPECT_FALSE(p->watchAdsBtn->interactable);
        for (auto& t : p->lstDaily) // no day is offered on an unknown time
            EXPECT_NE(t->state, State::UNCLAIMED_AVAILABLE);
    };
    // Built by hand because MakeRewards would wait until the fetch was over, and the "on its way"
    // state would be missed. useCloudClock keeps its default, which does ask the listed clock, as
    // the hit count below shows.
    GameObject* o = GameObject::New("DailyRewardManager");
    auto* d = o->AddComponent<DailyRewards>();
    CloudClock c;
    c.url = server.Url("/clock");
    d->cloudClockList = {c};
    o->AddComponent<DailyRewardManager>();
    DailyRewardPanel* p = MakePanel();
    p->UpdateUI();
    {
        SCOPED_TRACE("on its way");
        expectStatus(p, "DailyReward_Fetching", false);
    }
    ASSERT_TRUE(RunUntil([d] { return d->isErrorConnect; }));
    Frames(1);
    {
        SCOPED_TRACE("failed");
        expectStatus(p, "DailyReward_NoTime", true);
        p->claimBtn->onClick.Invoke(); // a press that slips through pays nothing
        EXPECT_EQ(StaticData::userData.hintCount, 3);
    }
    // A single clock is tried three times before the error is reported. The retry then succeeds at
    // its first request, which makes 4.
    EXPECT_EQ(hits, 3);
    up = true;
    p->retryBtn->onClick.Invoke();
    {
        SCOPED_TRACE("retrying");
        // Checked with no frame in between, so the press on retry must itself bring back the
        // fetching text and hide the retry button.
        expectStatus(p, "DailyReward_Fetching", false);
    }
    ASSERT_TRUE(RunUntil([d] { return d->isInitialized; }));
    Frames(1);
    EXPECT_EQ(hits, 4);
    EXPECT_FALSE(p->statusText->gameObject->ActiveSelf());
    EXPECT_FALSE(p->retryBtn->gameObject->ActiveSelf());
    EXPECT_TRUE(p->claimBtn->gameObject->ActiveSelf());
    EXPECT_TRUE(p->claimBtn->interactable);
    EXPECT_EQ(p->lstDaily[0]->state, State::UNCLAIMED_AVAILABLE);
}

TEST_F(DailyRewardPanelTest, APanelOpenedBeforeTheTimeCameInEnablesTheClaimOnceItHas) {
    // The panel opens while there is no DailyRewards object at all, so it has to cope with that
    // and notice by itself when one appears with a known time.
    DailyRewardPanel* p = MakePanel();
    EXPECT_FALSE(p->claimBtn->interactable);
    MakeRewards();
    Frames(1);
    EXPECT_TRUE(p->claimBtn->interactable);
    EXPECT_EQ(p->lstDaily[0]->state, State::UNCLAIMED_AVAILABLE);
}

TEST_F(DailyRewardPanelTest, EveryLanguageSaysWhyThereIsNoTime) {
    for (const char* code : {"en", "es", "fr", "de", "pt", "ru"}) {
        std::ifstream in(std::string(MINDLOOM_ASSETS_DIR) + "/locale/" + code + "/dailyreward.json");
        ASSERT_TRUE(in.good()) << code;
        auto j = nlohmann::json::parse(in);
        EXPECT_TRUE(j.contains("DailyReward_NoTime")) << code;
        // The tiles fill in DAY_INDEX at run time, so a translation that lost the placeholder
        // would show no day number. A missing key falls back to an empty string and fails here
        // too.
        EXPECT_NE(j.value("DailyReward_Day", "").find("{[DAY_INDEX]}"), std::string::npos) << code;
    }
}

TEST_F(DailyRewardPanelTest, TheHomeBadgeIsLitOnlyWhileAClaimWouldPay) {
    LocalServer server;
    server.Slow("/held", 30);
    server.Json("/clock", R"({"datetime": "2026-12-23T04:43:00.123456-05:00"})");
    // The home screen's badge, as the scene wires it.
    GameObject* homeObj = GameObject::New("Home");
    homeObj->SetActive(false);
    auto* home = homeObj->AddComponent<Home>();
    home->dailyRewardBtn.onObj = GameObject::New("on", homeObj);
    home->dailyRewardBtn.offObj = GameObject::New("off", homeObj);
    homeObj->SetActive(true);
    // Captures the pointer variable by reference, so after home is assigned anew further down the
    // same lambda reads the new Home.
    auto lit = [&home] {
        return home->dailyRewardBtn.onObj->ActiveSelf() && !home->dailyRewardBtn.offObj->ActiveSelf();
    };

    GameObject* o = GameObject::New("DailyRewardManager");
    auto* d = o->AddComponent<DailyRewards>();
    CloudClock c;
    c.url = server.Url("/clock");
    d->cloudClockList = {c};
    o->AddComponent<DailyRewardManager>();
    Frames(1);
    EXPECT_FALSE(lit()) << "before the time has come in"; // the check on the unset clock offers day 1
    ASSERT_TRUE(RunUntil([d] { return d->isInitialized; }));
    Frames(1);
    EXPECT_TRUE(lit()) << "the time came in: day 1 is waiting";
    // Claims day 1 without a video and with no callback, which leaves nothing on offer and must
    // darken the badge.
    DailyRewardManager::onGetPrize(false, {});
    Frames(1);
    EXPECT_FALSE(lit()) << "claimed";
    struct Case {
        const char* name;
        double hoursAgo;
        bool lit;
    } cases[] = {
        {"23 hours after the claim", 23, false}, {"25 hours after", 25, true}, {"49 hours after", 49, true}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Moves the claim back instead of the clock forward. After 23 hours no period has passed;
        // after 25 the next day is due; after 49 the cycle restarts, and day 1 pays again, so the
        // badge is lit.
        Preferences::SetString("LastRewardTime", d->now.AddHours(-k.hoursAgo).ToRoundTrip());
        Frames(70); // the running check, once a second
        EXPECT_EQ(lit(), k.lit);
    }
    // A clock that never answers leaves the badge dark, even with a day stored as free.
    World::Get().Clear();
    // The clock's state is static and survives clearing the world. Without the reset, the time
    // fetched in the first half could still serve the new objects.
    CloudClockBuilder::ResetForTests();
    // Shortens the wait for the held reply, so that the failure comes soon.
    UseSettings({{"clockTimeoutSeconds", 0.3}});
    homeObj = GameObject::New("Home");
    home = homeObj->AddComponent<Home>();
    home->dailyRewardBtn.onObj = GameObject::New("on", homeObj);
    home->dailyRewardBtn.offObj = GameObject::New("off", homeObj);
    o = GameObject::New("DailyRewardManager");
    d = o->AddComponent<DailyRewards>();
    c.url = server.Url("/held");
    d->cloudClockList = {c};
    o->AddComponent<DailyRewardManager>();
    // The claim stored 49 hours back is still in Preferences, so a day would be free if the time
    // were known. The dark badge therefore comes from the failed clock alone.
    ASSERT_TRUE(RunUntil([d] { return d->isErrorConnect; }));
    Frames(1);
    EXPECT_FALSE(lit()) << "the clock failed";
}

} // namespace
