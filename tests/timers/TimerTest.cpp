/*
 * Checks TimerHelper by stepping the engine a known number of 1/60 s frames and counting callback
 * runs. Setting a timer returns an id and makes a root object named after it; that runner waits in
 * scaled time, calls back, and goes away after a one-shot or a kill. Ids come from one shared
 * counter, so the exact ids expected here depend on the reset around each test. Delays are chosen
 * so that frame counts land clearly before or after the due time.
 */
#include "../core/CoreTestUtil.h"

#include "engine/core/GameObject.h"
#include "services/TimerHelper.h"

using namespace eng;

class TimerTest : public CoreTest {
protected:
    // Resetting restarts the id counter, and the frame that follows keeps leftovers of the reset
    // out of the root counts taken later.
    void SetUp() override {
        CoreTest::SetUp();
        TimerHelper::ResetForTests();
        Frames(1);
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        CoreTest::TearDown();
    }
};

TEST_F(TimerTest, RefusedTimersReturnSentinelsAndCreateNothing) {
    int calls = 0;
    auto cb = [&] { ++calls; };
    size_t roots = World::Get().Roots().size();
    // NaN fails every ordered comparison, so a plain "t <= 0" test would let it through; it has to
    // be refused as well.
    for (float t : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_EQ(TimerHelper::SetTimer(cb, t), 2147483647);
        EXPECT_EQ(TimerHelper::SetRepeatTimer(cb, t), -1);
    }
    EXPECT_EQ(TimerHelper::SetTimer(nullptr, 1), 2147483647);
    EXPECT_EQ(TimerHelper::SetRepeatTimer(nullptr, 1), -1);
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(World::Get().Roots().size(), roots);
    // Refusals take no id: the first real timer still gets 1.
    EXPECT_EQ(TimerHelper::SetTimer(cb, 1), 1);
    EXPECT_EQ(TimerHelper::SetRepeatTimer(cb, 1), 2);
    EXPECT_EQ(TimerHelper::SetTimer(cb, 1), 3);
}

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelayOnARunnerNamedAfterItsId) {
    int calls = 0;
    int id = TimerHelper::SetTimer([&] { ++calls; }, 0.5f);
    ASSERT_TRUE(GameObject::Find(std::to_string(id)));
    EXPECT_TRUE(GameObject::Find(std::to_string(id))->SurvivesSceneLoad());
    Frames(29); // 0.483 s
    EXPECT_EQ(calls, 0);
    // Frame 30 lands on 0.5 s, where rounding could go either way; frame 31, at 0.517 s, is
    // clearly past it.
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameObject::Find(std::to_string(id)), nullptr);
    EXPECT_EQ(TimerHelper::Count(), 0u);
}

TEST_F(TimerTest, KillingIsSafeForAnyIdAndCancelsPendingTimers) {
    int calls = 0;
    int id = TimerHelper::SetTimer([&] { ++calls; }, 0.1f);
    for (int bogus : {0, -1, 2147483647, 999})
        TimerHelper::KillTimer(bogus);
    TimerHelper::KillTimer(id);
    TimerHelper::KillTimer(id);
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GameObject::Find(std::to_string(id)), nullptr);
}

TEST_F(TimerTest, CallbacksMayKillTheirOwnIdAndSetNewTimers) {
    int first = 0, second = 0, secondId = 0;
    int id = 0;
    // The lambda reads id by reference because SetTimer returns it only after the callback is
    // built; by the time the callback runs in a later frame, id is set.
    id = TimerHelper::SetTimer(
        [&] {
            ++first;
            TimerHelper::KillTimer(id);
            secondId = TimerHelper::SetTimer([&] { ++second; }, 0.1f);
        },
        0.1f);
    Frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(secondId, id + 1);
    Frames(10);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(TimerHelper::Count(), 0u);
}

TEST_F(TimerTest, RepeatStartsAfterTenMillisecondsThenKeepsItsPeriodAtMostOncePerFrame) {
    std::vector<double> at;
    double start = Time::time;
    int id = TimerHelper::SetRepeatTimer([&] { at.push_back(Time::time - start); }, 0.1f);
    Frames(61); // just over a second
    ASSERT_GE(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0 / 60, 1e-6); // first frame past 0.01 s
    EXPECT_EQ(at.size(), 11u);          // 0.01, 0.11, ... 1.01
    // Frame 7 (7/60 = 0.1167 s) is the first past 0.11 s, and the tolerance is less than one
    // frame.
    EXPECT_NEAR(at[1], 0.1167, 0.01);
    TimerHelper::KillTimer(id);
    Frames(30);
    EXPECT_EQ(at.size(), 11u);

    // A period below one frame fires exactly once per frame.
    int ticks = 0;
    int fast = TimerHelper::SetRepeatTimer([&] { ++ticks; }, 0.0001f);
    Frames(20);
    EXPECT_EQ(ticks, 20);
    TimerHelper::KillTimer(fast);
}

TEST_F(TimerTest, ScaledTimeFreezesEverythingAndIgnoreTimeScaleReadsTheScaleOnce) {
    int calls = 0;
    TimerHelper::SetTimer([&] { ++calls; }, 0.5f);
    Frames(15);
    Time::timeScale = 0;
    TimerHelper::SetTimer([&] { ++calls; }, 0.1f, true); // scale 0: factor 1
    Frames(300);
    EXPECT_EQ(calls, 0);
    Time::timeScale = 1;
    // Eight frames are 0.133 s, enough for the second timer alone; sixteen are 0.267 s, which also
    // covers the first one's 0.25 s.
    Frames(8); // the first timer has 0.25 s left, the second 0.1 s
    EXPECT_EQ(calls, 1);
    Frames(8);
    EXPECT_EQ(calls, 2);

    // ignoreTimeScale with scale 0.5: 2 s of delay is 1 s of scaled time, 2 s of real time.
    Time::timeScale = 0.5f;
    double realStart = Time::unscaledTime;
    double realAt = -1;
    TimerHelper::SetTimer([&] { realAt = Time::unscaledTime - realStart; }, 2.0f, true);
    Frames(130);
    EXPECT_NEAR(realAt, 2.0, 0.02);
}

TEST_F(TimerTest, RunnersSurviveSceneLoads) {
    WriteAsset("scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
    int calls = 0;
    TimerHelper::SetTimer([&] { ++calls; }, 0.2f);
    SceneManager::LoadScene("Next");
    Frames(20);
    // Finding the new scene's object proves that the load really happened while the timer was
    // pending.
    EXPECT_TRUE(GameObject::Find("Thing"));
    EXPECT_EQ(calls, 1);
}
