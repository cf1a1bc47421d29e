/*
 * Checks how ParticleSystem emits, moves, ages and draws its particles. Time reaches a system in
 * two ways: Frame advances everything and obeys Time::timeScale, while Simulate steps one system
 * by a given number of seconds. The tests read the particle count, the bounds and the playing
 * state, and the last one builds its system from a template and samples pixels.
 */
#include "RenderTestUtil.h"

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

class ParticleTest : public RenderTest {
protected:
    ParticleSystem* Make() {
        auto* ps = GameObject::New("Effect")->AddComponent<ParticleSystem>();
        // Equal ends leave nothing to chance: each particle lives exactly one second unless a test
        // sets another range.
        ps->startLifetime = {1, 1};
        return ps;
    }
};

TEST_F(ParticleTest, BurstLivesItsLifetimeAndFreezesWhenPaused) {
    ParticleSystem* ps = Make();
    ps->burstCount = 12;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // The burst comes out within Play itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    Time::timeScale = 0;
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(ps->particleCount(), 12); // paused: nothing ages
    Time::timeScale = 1;
    // 50 frames have to fall short of the one-second lifetime and 15 more have to pass it; at 60
    // frames a second that is 0.83 s and 1.08 s. The paused frames add nothing.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_EQ(ps->particleCount(), 12);
    for (int i = 0; i < 15; ++i)
        Frame();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, MotionFollowsSpeedDirectionAndGravity) {
    ParticleSystem* ps = Make();
    ps->burstCount = 1;
    ps->startSpeed = {2, 2};
    ps->spreadAngle = 0;
    ps->direction = 0; // to the right
    ps->gravityModifier = 1;
    // With no size, the bounds shrink to the particle's position, which the checks below read as
    // b.x and b.y.
    ps->startSize = {0, 0};
    ps->Play();
    ps->Simulate(0.5f);
    Rect b = ps->WorldBounds();
    // Semi-implicit steps of one half second: velocity first, then position.
    EXPECT_NEAR(b.x, 1.0f, 1e-4);
    // The velocity becomes -9.81 * 0.5 = -4.905 first, and half a second at that speed gives
    // -2.45. Moving before accelerating would leave y at 0.
    EXPECT_NEAR(b.y, -9.81f * 0.5f * 0.5f, 1e-3);
}

TEST_F(ParticleTest, SeededRunsRepeatAndRatesAndLoopsEmit) {
    auto run = [&] {
        // The generator is shared, so it is seeded before each run; otherwise the second run would
        // go on with later numbers.
        Random::Seed(7);
        ParticleSystem* ps = Make();
        ps->Play();
        ps->Simulate(0.3f);
        Rect b = ps->WorldBounds();
        Destroy(ps->gameObject);
        return b;
    };
    Rect first = run(), second = run();
    EXPECT_EQ(first, second);
    // Two empty rectangles would be equal too, so this shows that the particles really spread.
    EXPECT_GT(first.w, 0);

    ParticleSystem* ps = Make();
    ps->burstCount = 0;
    ps->rateOverTime = 10;
    // Outlasts the 2 seconds simulated, so no particle dies and the count is all that was emitted:
    // 10 a second for 1 second.
    ps->startLifetime = {5, 5};
    ps->duration = 1;
    ps->Play();
    for (int i = 0; i < 20; ++i)
        ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10); // one second of emission, then it stops
    EXPECT_FALSE(ps->isEmitting());

    ParticleSystem* looping = Make();
    looping->burstCount = 3;
    looping->loop = true;
    looping->duration = 0.5f;
    looping->startLifetime = {10, 10};
    looping->Play();
    // 1.1 seconds, a step past the burst at 1.0 so that rounding cannot miss it, and well short of
    // the next at 1.5.
    for (int i = 0; i < 11; ++i)
        looping->Simulate(0.1f);
    EXPECT_EQ(looping->particleCount(), 9); // bursts at 0, 0.5 and 1.0 s
    // The nine particles have more than eight seconds left to live, yet the system stops counting
    // as playing at once.
    looping->Stop(true);
    EXPECT_FALSE(looping->isPlaying());
}

TEST_F(ParticleTest, DrawsColouredParticlesAndReadsTemplates) {
    // A still particle of size 2 covers -1 to 1 around the origin, so 0.9 is on it and 1.2 is off.
    // White over the lifetime leaves the start colour as it is.
    const char* text =
        R"({"name": "Sparkle", "components": [{"type": "ParticleSystem", "sprite": "shape:rect",
        "burstCount": 1, "startSpeed": [0, 0], "startSize": [2, 2], "startColor": "#ff0000",
        "colorOverLifetime": "#ffffff", "playOnAwake": true, "sortingOrder": 4}]})";
    auto t = Template::Parse(text, "sparkle.json");
    ASSERT_TRUE(t);
    auto* ps = t->Instantiate()->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->isPlaying()); // played on awake
    EXPECT_EQ(ps->sortingOrder, 4);
    Frame();
    ExpectColor(At({0, 0}), {1, 0, 0, 1});
    ExpectColor(At({0.9f, 0.9f}), {1, 0, 0, 1});
    ExpectColor(At({1.2f, 0}), {1, 1, 1, 1});
}

} // namespace
