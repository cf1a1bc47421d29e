#include "engine/platform/audio/SoundVoice.h"
#include "engine/core/Engine.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/SoundBuffer.h"
#include "tests/audio/AudioTestUtil.h"

#include <SDL_mixer.h>

#include <cmath>
#include <vector>

using namespace eng;

TEST_F(AudioTest, ClipLengthIsTheSameWithAndWithoutDevice) {
    // 22050 Hz files are resampled for the 44100 Hz device; odd lengths and rates too.
    struct Case {
        double seconds;
        int rate;
    };
    for (Case c : {Case{0.75, 22050}, Case{2.0, 22050}, Case{0.123, 44100}, Case{1.5, 11025}}) {
        SCOPED_TRACE(c.seconds);
        std::string path = Tone("t.wav", c.seconds, c.rate);
        Silent();
        auto silent = SoundBuffer::Load(path);
        ASSERT_TRUE(silent);
        EXPECT_NEAR(silent->Length(), c.seconds, 1.0 / c.rate);
        Device();
        auto heard = SoundBuffer::Load(path);
        ASSERT_TRUE(heard);
        EXPECT_NEAR(heard->Length(), silent->Length(), 0.002);
    }
}

TEST_F(AudioTest, SoundsConvertedBehindTheGamePlayWholeAtTheirFirstRequest) {
    Device();
    auto& device = AudioDevice::Instance();
    std::vector<std::shared_ptr<SoundBuffer>> clips;
    for (int i = 0; i < 12; ++i)
        clips.push_back(SoundBuffer::Load(Tone("c" + std::to_string(i) + ".wav", 1.0 + 0.1 * i)));
    // Asked for at once, in the reverse of the worker's order: each one is there, whole.
    for (int i = 11; i >= 0; --i) {
        Mix_Chunk* chunk = clips[i]->ChunkFor(device.Generation());
        ASSERT_TRUE(chunk) << i;
        EXPECT_EQ(chunk->alen, Uint32(std::lround((1.0 + 0.1 * i) * 22050) * 2 * 2 * 2)) << i;
    }
    // Closing while conversions wait drops them; the clips then play on the silent clock.
    for (int i = 0; i < 12; ++i)
        clips.push_back(SoundBuffer::Load(Tone("d" + std::to_string(i) + ".wav", 2.0)));
    Silent();
    SoundVoice v;
    v.SetBuffer(clips.back());
    v.Play();
    now_ += 1.9;
    EXPECT_TRUE(v.IsPlaying());
    now_ += 0.2;
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioTest, MissingBogusAndTruncatedFiles) {
    std::string bogus = (dir_ / "bogus.wav").string();
    std::ofstream(bogus) << "this is not a sound";
    std::string cut = (dir_ / "cut.wav").string();
    // Claims a second, holds a quarter of it.
    WavBuilder().Format(1, 1, 22050, 16).Data(22050 / 4, 2, 22050 * 2).Write(cut);
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "silent");
        device ? Device() : Silent();
        Log::ClearErrors();
        EXPECT_FALSE(SoundBuffer::Load((dir_ / "none.wav").string()));
        EXPECT_FALSE(SoundBuffer::Load(bogus));
        EXPECT_EQ(Log::Errors().size(), 2u);
        auto c = SoundBuffer::Load(cut);
        ASSERT_TRUE(c) << "a cut-short file plays what it has";
        EXPECT_NEAR(c->Length(), 0.25, 0.002);
    }
}

TEST_F(AudioTest, SilentModeWarnsOnceOnly) {
    int warnings = 0;
    Log::SetMinLevel(LogLevel::Debug);
    Log::SetSink([&](LogLevel l, const std::string& s) {
        warnings += l == LogLevel::Warning && s.find("audio") == 0;
    });
    for (int i = 0; i < 3; ++i)
        Silent();
    Log::SetSink(nullptr);
    EXPECT_LE(warnings, 1);
    EXPECT_TRUE(AudioDevice::Instance().IsSilent());
}

TEST_F(AudioTest, SilentVoicePlaysForItsLengthOnTheClock) {
    Silent();
    SoundVoice v;
    v.Play(); // no buffer: nothing
    EXPECT_FALSE(v.IsPlaying());
    v.SetBuffer(SoundBuffer::Load(Tone("half.wav", 0.5)));
    v.Play();
    now_ += 0.499;
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Position(), 0.499, 1e-6);
    now_ += 0.002;
    EXPECT_FALSE(v.IsPlaying());

    // Playing again restarts from the beginning rather than adding a second sound.
    v.Play();
    now_ += 0.4;
    v.Play();
    now_ += 0.4;
    EXPECT_TRUE(v.IsPlaying());
    now_ += 0.2;
    EXPECT_FALSE(v.IsPlaying());

    // Loop flag is taken at Play: a looping voice plays until stopped.
    v.SetLoop(true);
    EXPECT_FALSE(v.IsPlaying());
    v.Play();
    v.SetLoop(false);
    now_ += 60.25;
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Position(), 0.25, 1e-6);
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioTest, SilentPauseHoldsTheSoundWhereItWas) {
    Silent();
    auto& device = AudioDevice::Instance();
    SoundVoice v;
    v.SetBuffer(SoundBuffer::Load(Tone("half.wav", 0.5)));
    v.Play();
    now_ += 0.2;
    device.SetPaused(true);
    now_ += 10;
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Position(), 0.2, 1e-6);

    // A voice started during the pause waits too.
    SoundVoice w;
    w.SetBuffer(v.Buffer());
    w.Play();
    now_ += 10;
    device.SetPaused(false);
    now_ += 0.29;
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_TRUE(w.IsPlaying());
    now_ += 0.02;
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_TRUE(w.IsPlaying());
    now_ += 0.2;
    EXPECT_FALSE(w.IsPlaying());
}

TEST_F(AudioTest, SilentClockGoingBackEndsSounds) {
    Silent();
    SoundVoice v;
    v.SetBuffer(SoundBuffer::Load(Tone("half.wav", 0.5)));
    v.Play();
    now_ = 0; // a new run restarted the engine clock
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioTest, DeviceVoicePlaysAndEnds) {
    Device();
    auto clip = SoundBuffer::Load(Tone("short.wav", 0.15));
    ASSERT_TRUE(clip);
    SoundVoice a, b;
    a.SetBuffer(clip);
    b.SetBuffer(clip);
    a.Play();
    b.Play();
    a.Play(); // restart, still one sound
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !a.IsPlaying() && !b.IsPlaying(); }, 5.0));

    a.SetLoop(true);
    a.Play();
    Sleep(0.4);
    EXPECT_TRUE(a.IsPlaying()) << "a looping voice outlives its clip";
    a.Stop();
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioTest, DevicePauseHoldsVoices) {
    Device();
    auto& device = AudioDevice::Instance();
    auto clip = SoundBuffer::Load(Tone("short.wav", 0.15));
    SoundVoice a, b;
    a.SetBuffer(clip);
    b.SetBuffer(clip);
    a.Play();
    device.SetPaused(true);
    b.Play();
    Sleep(0.5);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying()) << "started during the pause, it must wait";
    device.SetPaused(false);
    EXPECT_TRUE(WaitFor([&] { return !a.IsPlaying() && !b.IsPlaying(); }, 5.0));
}

TEST_F(AudioTest, ClosingTheDeviceEndsItsSoundsAndKeepsTimingAfter) {
    Device();
    auto clip = SoundBuffer::Load(Tone("long.wav", 2.0));
    SoundVoice v;
    v.SetBuffer(clip);
    v.SetLoop(true);
    v.Play();
    EXPECT_TRUE(v.IsPlaying());
    Silent();
    EXPECT_FALSE(v.IsPlaying());
    // The buffer decoded for the closed device now plays on the silent clock.
    v.SetLoop(false);
    v.Play();
    now_ += 1.9;
    EXPECT_TRUE(v.IsPlaying());
    now_ += 0.2;
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioTest, VolumeIsClampedToTheMixerRange) {
    SoundVoice v;
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (auto [in, out] : cases) {
        v.SetVolume(in);
        EXPECT_EQ(v.Volume(), out) << in;
    }
}

TEST_F(AudioTest, ManyVoicesGetChannelsOfTheirOwn) {
    Device();
    auto clip = SoundBuffer::Load(Tone("long.wav", 2.0));
    std::vector<std::unique_ptr<SoundVoice>> voices;
    for (int i = 0; i < 80; ++i) {
        voices.push_back(std::make_unique<SoundVoice>());
        voices.back()->SetBuffer(clip);
        voices.back()->Play();
    }
    for (auto& v : voices)
        EXPECT_TRUE(v->IsPlaying());
    // A freed channel goes to the next voice without cutting the others.
    voices.erase(voices.begin());
    SoundVoice late;
    late.SetBuffer(clip);
    late.Play();
    EXPECT_TRUE(late.IsPlaying());
    for (auto& v : voices)
        EXPECT_TRUE(v->IsPlaying());
}

TEST_F(AudioTest, ADeviceOpenedBehindStartUpServesTheFirstSoundsWhole) {
    auto& device = AudioDevice::Instance();
    device.Close();
    Application::SetHeadless(false);
    device.OpenInBackground();
    device.OpenInBackground(); // a second call while it opens changes nothing
    // Loaded while the device may still be opening: start-up does not wait; it is handed to the
    // device once that is open, and plays there, whole.
    auto clip = SoundBuffer::Load(Tone("first.wav", 0.5));
    ASSERT_TRUE(clip);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.Frequency(), 44100);
    Mix_Chunk* chunk = clip->ChunkFor(device.Generation());
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->alen, Uint32(std::lround(0.5 * 22050) * 2 * 2 * 2));
    // Opened in the background or at once, the device is the same.
    int channels = device.OutputChannels();
    Device();
    EXPECT_EQ(device.OutputChannels(), channels);
    // Asking whether it is open waits for the answer.
    device.Close();
    device.OpenInBackground();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.OutputChannels(), channels);
    // Headless runs never open one, in the background neither.
    device.Close();
    Application::SetHeadless(true);
    device.OpenInBackground();
    EXPECT_TRUE(device.IsSilent());
}

TEST_F(AudioTest, AVoicePlayedWhileTheOutputOpensGoesToItOnceAFrameFindsItOpen) {
    auto& device = AudioDevice::Instance();
    Application::SetHeadless(false);
    // The opener is a thread: try until the plays land while it is still at work. As at start-up,
    // the clip is loaded once the output has begun opening.
    std::shared_ptr<SoundBuffer> clip;
    SoundVoice played, stopped;
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        device.Close();
        device.OpenInBackground();
        clip = SoundBuffer::Load(Tone("music" + std::to_string(attempt) + ".wav", 2.0));
        ASSERT_TRUE(clip);
        played.SetBuffer(clip);
        stopped.SetBuffer(clip);
        played.Play();
        stopped.Play();
        caught = device.IsOpening(); // still opening after the plays: neither waited for it
    }
    if (!caught)
        GTEST_SKIP() << "the output opened before a play could land";
    {
        SoundVoice gone; // played, then gone before the output opens: never started
        gone.SetBuffer(clip);
        gone.Play();
    }
    stopped.Stop();
    EXPECT_TRUE(played.IsPlaying()) << "timed by the silent clock meanwhile";
    for (int i = 0; i < 500 && device.IsOpening(); ++i) {
        Sleep(0.002);
        Engine::Get().Step(1.0f / 60);
    }
    ASSERT_FALSE(device.IsOpening());
    ASSERT_TRUE(device.IsOpen());
    EXPECT_TRUE(played.IsPlaying());
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_EQ(MixerLibrary::Opened().Playing(-1), 1) << "only the voice still playing is on the output";
}
