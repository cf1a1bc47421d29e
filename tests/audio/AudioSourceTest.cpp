/*
 * Runs sources, listeners and clip loading through whole engine frames without a sound device. The
 * fixture opens the shared AudioDevice headless and times it by Time::unscaledTime, so how far a
 * sound gets depends on how many frames a test steps. SetUp writes one 0.5 s tone among the assets
 * and MakeSource builds an object holding that clip; tests then step Frames and read IsPlaying,
 * PlaybackTime or EffectiveVolume. Device, headless flag and listener pause outlive a test, so
 * TearDown puts them back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/platform/audio/AudioDevice.h"
#include "tests/audio/WavBuilder.h"
#include "tests/core/CoreTestUtil.h"

using namespace eng;

namespace {

/// Scene-side sound on the silent device, timed by the engine's own unscaled clock.
class AudioSourceTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        auto& d = AudioDevice::Instance();
        // Closed first because the device is a singleton; the headless flag must be set before
        // Open, which then settles on silent mode.
        d.Close();
        Application::SetHeadless(true);
        d.Open();
        d.SetClock([] { return Time::unscaledTime; });
        // At the default 22050 Hz this is 11025 sample frames; the timing tests count engine
        // frames against these 0.5 s.
        WriteToneWav(assets_ / "sounds/Beep.wav", 0.5);
    }
    void TearDown() override {
        // The pause is static state: left on, it would hold the sounds of later tests too.
        AudioListener::SetPause(false);
        AudioDevice::Instance().Close();
        Application::SetHeadless(false);
        CoreTest::TearDown();
    }
    // `active` is applied before the component is added, so an inactive source starts out on an
    // inactive object. The clip is set last, which leaves even a play-on-awake source stopped
    // until it is enabled again.
    AudioSource* MakeSource(bool playOnAwake, bool active = true) {
        GameObject* o = GameObject::New("src");
        o->SetActive(active);
        auto* s = o->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(Resources::Load<AudioClip>("sounds/Beep"));
        return s;
    }
};

} // namespace

TEST_F(AudioSourceTest, ClipsComeFromTheCacheByResourcePath) {
    auto a = Resources::Load<AudioClip>("sounds/Beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "Beep");
    EXPECT_EQ(a->ResourcePath(), "sounds/Beep");
    EXPECT_FLOAT_EQ(a->Length(), 0.5f);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/Beep"), a);
    EXPECT_TRUE(Resources::Load<AudioClip>("sounds/Beep.wav"));
    // Cleared so that the count of 3 belongs to the refused paths alone: a missing clip, a climb
    // out of the asset folder and an absolute path.
    Log::ClearErrors();
    for (const char* bad : {"sounds/None", "../sounds/Beep", "/etc/passwd"})
        EXPECT_FALSE(Resources::Load<AudioClip>(bad)) << bad;
    EXPECT_EQ(Log::Errors().size(), 3u);
}

TEST_F(AudioSourceTest, TemplatesSetSourceFieldsAndCheckClipPaths) {
    auto t = Template::Parse(R"({"name": "S", "components": [{"type": "AudioSource", "clip": "sounds/Beep",
        "loop": true, "volume": 0.25, "playOnAwake": false, "rolloffMode": "Linear"}]})",
                             "s.json");
    ASSERT_TRUE(t);
    auto* s = t->Instantiate()->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->Clip());
    EXPECT_EQ(s->Clip()->Name(), "Beep");
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
    EXPECT_EQ(s->RolloffMode(), AudioRolloffMode::Linear);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    // 120 frames are 2 s, four times the clip, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(s->IsPlaying()) << "looping from the template's flag";

    Log::ClearErrors();
    // An unknown clip fails in Parse, before anything is instantiated, and the error must name
    // both the template file and the clip path.
    EXPECT_FALSE(Template::Parse(
        R"({"name": "S", "components": [{"type": "AudioSource", "clip": "sounds/Nope"}]})", "bad.json"));
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("bad.json"), std::string::npos);
    EXPECT_NE(Log::Errors().back().find("sounds/Nope"), std::string::npos);
}

TEST_F(AudioSourceTest, PlaysForTheClipLengthInEngineFrames) {
    AudioSource* s = MakeSource(false);
    s->Play();
    Frames(29); // 29/60 s < 0.5 s
    EXPECT_TRUE(s->IsPlaying());
    // 31 frames are about 0.517 s. Checking at 29 and 31 keeps clear of frame 30, where rounding
    // would decide whether 0.5 s has passed.
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ActivationRules) {
    // Play-on-awake starts on every enable, from the start; disabling stops.
    AudioSource* s = MakeSource(true);
    s->SetClip(s->Clip()); // setting a clip stops: enable again to hear it
    s->gameObject->SetActive(false);
    s->gameObject->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // Moves playback to about 0.33 s, so the zero read after enabling again proves a restart and
    // not a resume.
    Frames(20);
    s->gameObject->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->gameObject->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.0f);

    // An inactive source plays nothing, and it is not queued for later.
    AudioSource* quiet = MakeSource(false, false);
    quiet->Play();
    EXPECT_FALSE(quiet->IsPlaying());
    quiet->gameObject->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
    // Now the object is active and only the component is disabled, which must block Play just the
    // same.
    quiet->SetEnabled(false);
    quiet->Play();
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseFreezesEverySource) {
    GameObject::New("ears")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(false);
    s->Play();
    // Only unpaused frames count: 15 + 14 = 29 (0.483 s) is inside the clip, and 2 more (0.517 s)
    // end it. The 600 paused frames are 10 s, twenty clip lengths, yet the source must still
    // report that it is playing.
    Frames(15);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::Pause());
    Frames(600);
    EXPECT_TRUE(s->IsPlaying());
    AudioListener::SetPause(false);
    Frames(14);
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeWithMuteAndDistance) {
    auto* ears = GameObject::New("ears")->AddComponent<AudioListener>();
    ASSERT_EQ(AudioListener::Current(), ears);
    AudioSource* s = MakeSource(false);
    s->SetVolume(0.8f);
    s->transform().SetPosition(Vec2{100.5f, 0});
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float expected;
    };
    // Linear: 1 - (100.5 - 1) / (500 - 1); logarithmic: 1 / 100.5; a blend of 0 ignores distance.
    const Case cases[] = {{AudioRolloffMode::Linear, 0.0f, 0.8f},
                          {AudioRolloffMode::Linear, 1.0f, 0.8f * (1 - 99.5f / 499)},
                          {AudioRolloffMode::Logarithmic, 1.0f, 0.8f / 100.5f},
                          {AudioRolloffMode::Linear, 0.5f, 0.8f * (1 - 0.5f * 99.5f / 499)}};
    // Blend scales the loss, not the volume: the linear loss of 99.5 / 499 = 0.199 is halved at
    // 0.5, giving 0.8 * 0.900 = 0.720 against 0.640 at full blend.
    for (const Case& c : cases) {
        s->SetRolloffMode(c.mode);
        s->SetSpatialBlend(c.blend);
        EXPECT_NEAR(s->EffectiveVolume(), c.expected, 1e-5f);
    }
    // The mode is still Linear from the last case. At 900 the formula would give 1 - 899 / 499 =
    // -0.80, so the result has to be held at 0.
    s->SetSpatialBlend(1);
    s->transform().SetPosition(Vec2{900, 0});
    EXPECT_EQ(s->EffectiveVolume(), 0.0f) << "linear roll-off is silent past the far distance";
    // With blend 0 the distance no longer matters, so the next zero can come only from mute.
    s->SetSpatialBlend(0);
    s->SetMute(true);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
    // Without a listener there is nothing to be far from.
    s->SetMute(false);
    s->SetSpatialBlend(1);
    // The source is still at 900 with full blend, silent while the listener lived. No frame runs
    // before the check, so the listener must count as gone at once.
    Destroy(ears->gameObject);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.8f);
}
