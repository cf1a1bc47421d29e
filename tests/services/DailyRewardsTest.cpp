/*
 * Checks the rules behind the daily reward: which day is on offer, what a claim pays and stores,
 * and where the current time comes from. CheckRewards compares now with the claim time in
 * Preferences and sets availableReward and lastReward; a claim then pays hints and writes the new
 * day and time back. Tests of the rules set now by hand, while tests of the clock let a local
 * server answer, fail or stall. Time must be known before a claim can pay, so the objects are
 * first run until the clock settles.
 */
#include "services/DailyRewards.h"
#include "services/DailyRewardManager.h"
#include "tests/net/LocalServer.h"
#include "tests/services/ServicesTest.h"

#include <atomic>

using namespace eng;

namespace {

class DailyRewardsTest : public ServicesTest {
protected:
    /// Rewards and manager on one object; the device clock unless `clocks` are given.
    DailyRewards* Make(std::vector<CloudClock> clocks = {}, bool cloud = false) {
        GameObject* o = GameObject::New("DailyRewardManager");
        auto* d = o->AddComponent<DailyRewards>();
        // This flag alone picks the clock. A list of clocks does not switch the cloud clock on, so
        // callers that pass one also pass true.
        d->useCloudClock = cloud;
        d->cloudClockList = std::move(clocks);
        o->AddComponent<DailyRewardManager>();
        // Stops at success or failure alike, so a test that cares which one it was has to check
        // the flags itself.
        EXPECT_TRUE(RunUntil([d] { return d->isInitialized || d->isErrorConnect; }));
        return d;
    }
    // Local time in December 2026. The result is dereferenced unchecked, so day and hour must form
    // a valid date.
    static DateTime At(int day, int hour) {
        return *DateTime::FromParts(2026, 12, day, hour, 0, 0, 0, DateTime::Kind::Local);
    }
    static CloudClock Clock(const std::string& url) {
        CloudClock c;
        c.name = url;
        c.url = url;
        return c;
    }
};

TEST_F(DailyRewardsTest, AFreshInstallOffersDayOneAndAClaimPaysItsHints) {
    DailyRewards* d = Make();
    EXPECT_EQ(d->availableReward, 1);
    EXPECT_EQ(DailyRewardManager::CheckAvailableReward(), 1);
    int before = StaticData::userData.hintCount;
    int called = 0;
    DailyRewardManager::onGetPrize(false, [&] { ++called; });
    EXPECT_EQ(StaticData::userData.hintCount, before + d->GetReward(1).reward);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Preferences::GetInt("LastReward"), 1);
    // No frame has run since the claim, so now is still the very time that was stored.
    EXPECT_EQ(Preferences::GetString("LastRewardTime"), d->now.ToRoundTrip());
    EXPECT_EQ(DailyRewardManager::CheckAvailableReward(), 0);
    EXPECT_EQ(DailyRewardManager::GetLastReward(), 1);
    // Loads the user data afresh, which shows that the claim saved the hints and did not just
    // change them in memory.
    auto saved = UserData::LoadUserData();
    EXPECT_EQ(saved.hintCount, before + d->GetReward(1).reward);
}

TEST_F(DailyRewardsTest, AVideoDoublesTheClaim) {
    DailyRewards* d = Make();
    d->rewards[0].reward = 3;
    int before = StaticData::userData.hintCount;
    DailyRewardManager::onGetPrize(true, {});
    EXPECT_EQ(StaticData::userData.hintCount, before + 6);
}

// What counts is the number of whole 24-hour periods since the claim. None leaves nothing on
// offer, one offers the day after the stored one, and two or more restart at day 1 if resetPrize
// is set. For example, 47.9 hours after day 3 is one period and offers day 4, while 49 hours is
// two and offers day 1. After day 7 the next is day 1. A claim time in the future counts by its
// distance: 25 hours ahead is one period, 23 is none.
TEST_F(DailyRewardsTest, ElapsedPeriodsPickTheDay) {
    struct Case {
        const char* name;
        int storedDay;
        double hoursLater;
        bool resetPrize;
        // The expected availableReward and lastReward. An available of -5 means that CheckRewards
        // must not touch the value set before the call.
        int available, last;
    } cases[] = {
        {"23 hours", 1, 23, true, 0, 1},
        {"25 hours", 1, 25, true, 2, 1},
        {"47 hours", 3, 47.9, true, 4, 3},
        {"49 hours restarts", 3, 49, true, 1, 0},
        {"49 hours, no reset", 3, 49, false, -5, 3},
        {"after the last day", 7, 25, true, 1, 0},
        {"claim time in the future", 2, -25, true, 3, 2},
        {"claim time just ahead", 2, -23, true, 0, 2},
    };
    // One object serves all the cases, so each case has to set every input again: stored day,
    // claim time, now, resetPrize and availableReward.
    DailyRewards* d = Make();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateTime claimed = At(10, 12);
        Preferences::SetInt("LastReward", c.storedDay);
        Preferences::SetString("LastRewardTime", claimed.ToRoundTrip());
        d->now = claimed.AddHours(c.hoursLater);
        d->resetPrize = c.resetPrize;
        d->availableReward = -5; // "nothing changes" must leave this alone
        d->CheckRewards();
        EXPECT_EQ(d->availableReward, c.available);
        EXPECT_EQ(d->lastReward, c.last);
    }
}

TEST_F(DailyRewardsTest, DebugHoursMoveTheClockAndInstancesKeepTheirOwnKeys) {
    DailyRewards* d = Make();
    // Set after Make has already run a check under the plain keys. That check alone stores no
    // LastReward, so the last line can demand that the plain key does not exist.
    d->instanceId = 2;
    d->now = At(10, 12);
    d->debugTime = 30;
    d->CheckRewards();
    d->ClaimPrize(false);
    EXPECT_EQ(Preferences::GetInt("LastReward_2"), 1);
    EXPECT_EQ(Preferences::GetInt("DebugTime_2"), 30);
    // 12:00 on the 10th plus 30 debug hours is 18:00 on the 11th: the claim stores the shifted
    // time, not the real one.
    EXPECT_EQ(Preferences::GetString("LastRewardTime_2"), At(11, 18).ToRoundTrip());
    EXPECT_FALSE(Preferences::HasKey("LastReward"));
}

TEST_F(DailyRewardsTest, ASecondClaimInOnePeriodIsRefused) {
    CaptureLog();
    DailyRewards* d = Make();
    DailyRewardManager::onGetPrize(false, {});
    // Taken after the first claim has paid, so any change from here on comes from the second one.
    int hints = StaticData::userData.hintCount;
    std::string stored = Preferences::GetString("LastRewardTime");
    int called = 0;
    // Asks for the doubled prize, yet the refusal must leave hints, stored time and callback all
    // untouched. A rewritten time would push the next day further away.
    DailyRewardManager::onGetPrize(true, [&] { ++called; });
    EXPECT_TRUE(Logged("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(StaticData::userData.hintCount, hints);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Preferences::GetString("LastRewardTime"), stored);
    EXPECT_EQ(d->availableReward, 0);
}

TEST_F(DailyRewardsTest, NoClaimBeforeTheClockIsKnownOrAfterItFailed) {
    // Must come before Make, which starts the fetch and waits for it to end.
    UseSettings({{"clockTimeoutSeconds", 0.3}});
    DailyRewards* d = Make({Clock(DeadUrl())}, true);
    EXPECT_TRUE(d->isErrorConnect);
    EXPECT_FALSE(d->now.IsSet());
    EXPECT_TRUE(DailyRewardManager::IsClockFailed());
    int hints = StaticData::userData.hintCount;
    DailyRewardManager::onGetPrize(false, {});
    EXPECT_EQ(StaticData::userData.hintCount, hints);
    // A refused claim must leave no claim time behind, or it would count as a real claim once the
    // clock works again.
    EXPECT_FALSE(Preferences::HasKey("LastRewardTime"));
}

TEST_F(DailyRewardsTest, ADamagedClaimTimeStartsTheCycleAgain) {
    DailyRewards* d = Make();
    Preferences::SetInt("LastReward", 4);
    // Not a time that can be parsed. The stored day 4 is dropped along with it, so the cycle
    // begins at day 1 with no last reward.
    Preferences::SetString("LastRewardTime", "yesterday");
    d->CheckRewards();
    EXPECT_EQ(d->availableReward, 1);
    EXPECT_EQ(d->lastReward, 0);
}

TEST_F(DailyRewardsTest, TheClockComesFromTheFirstServiceThatAnswersReadably) {
    LocalServer server;
    std::atomic<int> slowHits{0};
    server.Json("/est", R"({"datetime": "2026-12-23T04:43:00.123456-05:00", "utc_offset": "-05:00"})");
    // 10:43 at +01:00 is the same instant as 04:43 at -05:00, so both replies share one expected
    // time. The junk in datetime proves that currentDateTime is read first.
    server.Json("/current", R"({"currentDateTime": "2026-12-23T10:43:00.000000+01:00", "datetime": "junk"})");
    // The closing brace is left out on purpose to make the JSON malformed.
    server.Json("/malformed", R"({"datetime": "2026-12-23T04:43:00.123456-05:00")");
    server.Json("/format", R"({"datetime": "2026-12-23 04:43"})");
    server.Json("/empty", R"({"utc_offset": "-05:00"})");
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Counted before the hold, so a request the client has given up on still counts.
        ++slowHits;
        server.Hold(30);
        res.set_content("{}", "application/json");
    });
    struct Case {
        const char* name;
        // Paths on the local server, tried in order. "dead" is no path but a marker that is
        // replaced by DeadUrl().
        std::vector<std::string> paths;
        bool ok;
        // The position of the clock that answered, or the length of the list when none did: a
        // single failing clock gives 1, and in the last case the third clock gives 2.
        int index;
    } cases[] = {
        {"good reply", {"/est"}, true, 0},
        {"currentDateTime first", {"/current"}, true, 0},
        {"malformed JSON", {"/malformed"}, false, 1},
        {"wrong time format", {"/format"}, false, 1},
        {"no time in the reply", {"/empty"}, false, 1},
        {"past the timeout", {"/slow"}, false, 1},
        {"no server", {"dead"}, false, 1},
        {"falls back to the next", {"dead", "/format", "/est"}, true, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts clean: the world, the static clock state, the log and the hit counter
        // would otherwise carry results over from the case before.
        World::Get().Clear();
        CloudClockBuilder::ResetForTests();
        log_.clear();
        CaptureLog();
        slowHits = 0;
        // Only the held reply meets a short timeout; answered requests get all the time a busy
        // machine may need, so no case races its server.
        bool held = std::string(c.name) == "past the timeout";
        UseSettings({{"clockTimeoutSeconds", held ? 0.3 : 10.0}});
        std::vector<CloudClock> clocks;
        for (auto& p : c.paths)
            clocks.push_back(Clock(p == "dead" ? DeadUrl() : server.Url(p)));
        // Stays empty until onInitialize is called, which keeps "not told yet" apart from "told
        // that there was no error".
        std::optional<std::pair<bool, std::string>> told;
        GameObject* o = GameObject::New("DailyRewardManager");
        auto* d = o->AddComponent<DailyRewards>();
        d->cloudClockList = clocks;
        d->onInitialize = [&](bool error, const std::string& msg) { told = {error, msg}; };
        ASSERT_TRUE(RunUntil([&] { return told.has_value(); }));
        EXPECT_EQ(CloudClockBuilder::serverClockIndex, c.index);
        EXPECT_EQ(d->isInitialized, c.ok);
        EXPECT_EQ(d->isErrorConnect, !c.ok);
        EXPECT_EQ(told->first, !c.ok);
        if (c.ok) {
            EXPECT_TRUE(told->second.empty());
            EXPECT_EQ(CloudClockBuilder::currentState, CloudClockBuilder::State::Initialized);
            // 04:43 New York time, in this device's zone, plus the device's seconds of the minute.
            DateTime expected =
                *DateTime::ParseExact("2026-12-23T09:43:00.000000+00:00", "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz");
            // The seconds of the minute come from the device and not from the reply. If the device
            // stands at second 42, now is about 42 seconds past 09:43 UTC, so the gap can be
            // anything from 0 up to but not including 60 seconds.
            std::int64_t late = d->now.ticks - expected.ticks;
            EXPECT_GE(late, 0);
            EXPECT_LT(late, 60 * DateTime::kTicksPerSecond);
            EXPECT_TRUE(Logged("Time Cloud Clock: 20"));
            EXPECT_EQ(d->availableReward, 1); // checked once the clock is known
        } else {
            EXPECT_FALSE(told->second.empty());
            EXPECT_EQ(told->second, d->errorMessage);
            EXPECT_FALSE(d->now.IsSet());
            // With every clock failed, the error names the last one in the list.
            EXPECT_TRUE(Logged("Error Loading Cloud Clock: " + clocks.back().url + " Error:"));
        }
        if (held) {
            // The client gives up on its own clock; the server may take up the last request only
            // afterwards on a busy machine, so its count is awaited rather than read at once.
            RunUntil([&] { return slowHits >= 3; });
            // One clock gets three tries in all. The wait above ends at three, and this check then
            // reports the count if it is too low or too high.
            EXPECT_EQ(slowHits, 3);
            EXPECT_TRUE(Logged(". Retrying connection 3"));
        }
        Log::SetSink(nullptr);
    }
}

TEST_F(DailyRewardsTest, ASecondInstanceWaitsForTheFetchAndThenDestroysItself) {
    LocalServer server;
    server.Json("/est", R"({"datetime": "2026-12-23T04:43:00.123456-05:00"})");
    auto* first = GameObject::New("A")->AddComponent<DailyRewards>();
    first->cloudClockList = {Clock(server.Url("/est"))};
    GameObject::New("B")->AddComponent<DailyRewards>();
    Frames(1);
    // B is gone after a single frame, before the test waits for the time, so only A is left to
    // carry the singleton's work.
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    ASSERT_TRUE(RunUntil([first] { return first->isInitialized; }));
    // A non-singleton instance on its own object shares the fetched time.
    GameObject* c = GameObject::New("C");
    // Kept inactive until isSingleton is cleared. Started with the default, it would remove itself
    // as B did.
    c->SetActive(false);
    auto* other = c->AddComponent<DailyRewards>();
    other->isSingleton = false;
    // Gives it Preferences keys of its own. It gets no clock list, since it is to use the time
    // already fetched for A.
    other->instanceId = 1;
    c->SetActive(true);
    ASSERT_TRUE(RunUntil([other] { return other->isInitialized; }));
    // The same fetched time, each run on by the frames since it came in.
    EXPECT_LT(std::llabs(other->now.ticks - first->now.ticks), DateTime::kTicksPerSecond);
}

TEST_F(DailyRewardsTest, ReturningToTheGameFetchesTheTimeAgainAndOffersTheNewDay) {
    LocalServer server;
    std::atomic<int> hits{0};
    std::atomic<int> day{23};
    server.server.Get("/clock", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("{\"datetime\": \"2026-12-" + std::to_string(day.load()) +
                            "T04:43:00.000000-05:00\"}",
                        "application/json");
    });
    DailyRewards* d = Make({Clock(server.Url("/clock"))}, true);
    ASSERT_TRUE(d->isInitialized);
    d->ClaimPrize(false);
    EXPECT_EQ(d->availableReward, 0);
    EXPECT_EQ(hits, 1);
    struct Case {
        const char* name;
        World::Call away, back;
    } cases[] = {{"focus lost and gained", World::Call::FocusLost, World::Call::FocusGained},
                 {"background and foreground", World::Call::Pause, World::Call::Resume}};
    int expectHits = 1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the server's date from 23 to 24 and then to 25, so each return finds a new day.
        ++day; // the game stayed open past midnight, and a day more
        World::Get().CallAll(c.away);
        // Gives a fetch wrongly started on leaving some frames to show itself in the hit count.
        Frames(2);
        EXPECT_EQ(hits, expectHits) << "going away fetches nothing";
        World::Get().CallAll(c.back);
        // Checked before any frame runs, so the fetch must begin within the call itself.
        EXPECT_TRUE(d->IsFetching());
        ASSERT_TRUE(RunUntil([d] { return !d->IsFetching(); }));
        // Each return may cost exactly one request; the expected count goes up as it is compared.
        EXPECT_EQ(hits, ++expectHits);
        EXPECT_EQ(d->now.Day(), day.load());
        EXPECT_EQ(d->availableReward, d->lastReward + 1);
        d->ClaimPrize(false);
    }
    // One claim before the loop and one in each of its two rounds make day 3.
    EXPECT_EQ(Preferences::GetInt("LastReward"), 3);
}

TEST_F(DailyRewardsTest, TheKnownTimeRunsOnSoTheNextDayComesWhileTheGameIsOpen) {
    DailyRewards* d = Make();
    d->ClaimPrize(false);
    ASSERT_EQ(d->availableReward, 0);
    // The claim was made 24 hours less two seconds ago.
    Preferences::SetString("LastRewardTime", d->now.AddHours(-24).AddSeconds(2).ToRoundTrip());
    d->CheckRewards();
    // Only 23 hours, 59 minutes and 58 seconds have passed since the claim, so no full period is
    // over yet.
    EXPECT_EQ(d->availableReward, 0);
    // Four seconds at 60 frames a second cover the missing two and leave time for the regular
    // check. The test calls CheckRewards no more, so day 2 has to turn up through the component's
    // own updates.
    Frames(60 * 4);
    EXPECT_EQ(d->availableReward, 2);
}

} // namespace
