/*
 * Exercises GameAudioMgr on a silent device whose clock follows the engine's frames, so playback
 * positions and fades can be checked without real sound. The fixture writes short tones as clips
 * before it creates the manager, then tests request sounds, run frames and look at the sources the
 * manager made. Effects get one source per kind under one root, while music has a single source
 * under another root and fades in by timer ticks. A last test, without the fixture, checks the
 * format and length of the shipped clips.
 */
#include "services/GameAudioMgr.h"
#include "core/StaticData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/WavHeader.h"
#include "services/TimerHelper.h"
#include "tests/audio/WavBuilder.h"
#include "tests/core/CoreTestUtil.h"

#include <filesystem>

using namespace eng;

namespace {

// MaxValue closes the enumeration, so its number is the count of kinds and the loops can run from
// 0 up to it.
constexpr int kKinds = static_cast<int>(AudioType::MaxValue);

/// A manager on the silent device, with short stand-in clips for every kind but Meo.
class GameAudioMgrTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TimerHelper::ResetForTests();
        auto& d = AudioDevice::Instance();
        // The device is closed before the headless flag changes and opened again after it, so that
        // it opens as the silent one.
        d.Close();
        Application::SetHeadless(true);
        d.Open();
        // Unscaled time advances with the frames but ignores timeScale, so clips play on while
        // game time is frozen.
        d.SetClock([] { return Time::unscaledTime; });
        for (int i = 0; i < kKinds; ++i) {
            auto t = static_cast<AudioType>(i);
            // Meo is left without a file so that tests can ask for a kind whose clip is missing.
            if (t != AudioType::Meo)
                WriteToneWav(assets_ / "sounds" / (std::string(AudioTypeName(t)) + ".wav"),
                             i < 2 ? 20.0 : 0.5 + 0.01 * i);
        }
        StaticData::userData.soundIsOn = true;
        StaticData::userData.musicIsOn = true;
        // Created after the clips and the two switches, so that it starts with both in place.
        mgr = GameObject::New("GameAudioMgr")->AddComponent<GameAudioMgr>();
        Frames(1);
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        // The pause flag belongs to all audio, so a test that ends paused would silence the next
        // one.
        AudioListener::SetPause(false);
        AudioDevice::Instance().Close();
        Application::SetHeadless(false);
        CoreTest::TearDown();
    }
    // Finds an effect's source by the name of its kind under the effects root. It gives null until
    // that kind has been requested.
    AudioSource* Effect(AudioType t) {
        GameObject* root = mgr->audioRootObj.Get();
        GameObject* o = root ? root->FindChild(AudioTypeName(t)) : nullptr;
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }
    AudioSource* Music() { return mgr->musicObj ? mgr->musicObj->GetComponent<AudioSource>() : nullptr; }
    std::string MusicClip() { return Music() && Music()->Clip() ? Music()->Clip()->Name() : ""; }
    /// Runs frames until the fade timer is gone, collecting each new music volume.
    std::vector<float> FadeSteps() {
        std::vector<float> seen;
        // At least two frames run even if no timer is counted yet, and the limit of 300 stops a
        // fade that never ends.
        for (int f = 0; f < 300 && (f < 2 || TimerHelper::Count() > 0); ++f) {
            Frames(1);
            // -1 stands for a missing music source and cannot be mistaken for a volume.
            float v = Music() ? Music()->Volume() : -1;
            // Frames between two ticks repeat the same volume, so recording changes alone leaves
            // one entry per step.
            if (seen.empty() || seen.back() != v)
                seen.push_back(v);
        }
        return seen;
    }
    GameAudioMgr* mgr = nullptr;
};

} // namespace

TEST_F(GameAudioMgrTest, SetsUpGroupsListenerAndClipTables) {
    EXPECT_EQ(GameAudioMgr::GetInstance(), mgr);
    EXPECT_TRUE(mgr->gameObject->GetComponent<AudioListener>());
    EXPECT_TRUE(mgr->gameObject->SurvivesSceneLoad());
    ASSERT_TRUE(mgr->audioRootObj && mgr->musicRootObj);
    EXPECT_EQ(mgr->audioRootObj->name, "AudioSourceRoot");
    EXPECT_EQ(mgr->musicRootObj->name, "MusicSourceRoot");
    EXPECT_EQ(mgr->audioRootObj->Parent(), mgr->gameObject);
    EXPECT_EQ(mgr->audioClipResDic.size(), 27u);
    EXPECT_EQ(mgr->musicClipResDic.size(), 2u);
    for (auto& [type, info] : mgr->audioClipResDic)
        EXPECT_FALSE(info.loop) << AudioTypeName(type);
    for (auto& [type, info] : mgr->musicClipResDic)
        EXPECT_TRUE(info.loop) << AudioTypeName(type);
    // Each kind gets the clip named after it.
    EXPECT_EQ(mgr->GetAudioByType(AudioType::Cooldown)->Name(), "Cooldown");
    EXPECT_EQ(mgr->GetAudioByType(AudioType::Game)->Name(), "Game");
    // Win has index 2, so its tone lasts 0.5 + 0.02 s; this shows that it got its own clip and not
    // a neighbour's.
    EXPECT_NEAR(mgr->GetAudioByType(AudioType::Win)->Length(), 0.52, 1e-3);
    EXPECT_FALSE(mgr->GetAudioByType(AudioType::Meo));
    EXPECT_FALSE(mgr->GetAudioByType(AudioType::MaxValue));
}

TEST_F(GameAudioMgrTest, MaxValueAndMissingClipsDoNothing) {
    // Starts from an empty list, so the comparisons below see this test's errors alone.
    Log::ClearErrors();
    mgr->PlaySound(AudioType::MaxValue);
    mgr->SetVolume(AudioType::MaxValue, 0.5f);
    // A number outside the enumeration is ignored as silently as MaxValue, in contrast to Meo,
    // which logs an error.
    mgr->PlaySound(static_cast<AudioType>(77));
    EXPECT_EQ(mgr->audioRootObj->ChildCount() + mgr->musicRootObj->ChildCount(), 0);
    EXPECT_TRUE(Log::Errors().empty());
    // A kind without a clip says so on every request and makes no source.
    mgr->PlaySound(AudioType::Meo);
    mgr->PlaySound(AudioType::Meo);
    EXPECT_EQ(Log::Errors(), (std::vector<std::string>{"audioType:Meo is null", "audioType:Meo is null"}));
    EXPECT_EQ(mgr->audioRootObj->ChildCount(), 0);
}

TEST_F(GameAudioMgrTest, EffectsRestartThemselvesAndPlayWithOthers) {
    mgr->PlaySound(AudioType::Connect);
    // Moves playback past the start, so that the position 0 checked below can only come from a
    // restart.
    Frames(12);
    mgr->PlaySound(AudioType::Connect);
    mgr->PlaySound(AudioType::Win);
    EXPECT_EQ(mgr->audioRootObj->ChildCount(), 2);
    AudioSource* connect = Effect(AudioType::Connect);
    ASSERT_TRUE(connect && Effect(AudioType::Win));
    EXPECT_TRUE(connect->IsPlaying());
    EXPECT_FLOAT_EQ(connect->PlaybackTime(), 0.0f) << "the second request restarts it";
    EXPECT_TRUE(Effect(AudioType::Win)->IsPlaying());
    EXPECT_FALSE(connect->Loop());
    EXPECT_EQ(connect->RolloffMode(), AudioRolloffMode::Linear);
    // The source lives on and keeps a changed volume.
    mgr->SetVolume(AudioType::Connect, 0.3f);
    // Long enough for the short clip to run out.
    Frames(60);
    EXPECT_FALSE(connect->IsPlaying());
    mgr->PlaySound(AudioType::Connect);
    // The same source is used again, which is why the volume of 0.3 is still there; a new request
    // does not reset it.
    EXPECT_EQ(Effect(AudioType::Connect), connect);
    EXPECT_FLOAT_EQ(connect->Volume(), 0.3f);
}

TEST_F(GameAudioMgrTest, SoundOffCreatesTheSourceButPlaysNothing) {
    mgr->EnableAudio(false);
    mgr->PlaySound(AudioType::Win);
    // Stops here if no source was made, since Effect would give null in the next line.
    ASSERT_TRUE(mgr->audioObjDic.count(AudioType::Win));
    EXPECT_FALSE(Effect(AudioType::Win)->IsPlaying());
    mgr->EnableAudio(true);
    EXPECT_FALSE(Effect(AudioType::Win)->IsPlaying()) << "nothing was queued while off";
    mgr->PlaySound(AudioType::Win);
    EXPECT_TRUE(Effect(AudioType::Win)->IsPlaying());
}

TEST_F(GameAudioMgrTest, MusicFadesInOverThirteenSteps) {
    mgr->PlaySound(AudioType::Backgound);
    ASSERT_TRUE(mgr->musicObj);
    // The object is renamed and curMusic set at once; clip and volume follow with the timer.
    EXPECT_EQ(mgr->musicObj->name, "Backgound");
    EXPECT_EQ(mgr->curMusic, AudioType::Backgound);
    EXPECT_FLOAT_EQ(mgr->fadeIn, 0.0f);
    double start = Time::time;
    std::vector<float> steps = FadeSteps();
    // Each step adds 0.08. Twelve steps reach 0.96, and the thirteenth would give 1.04 but is held
    // at 1.
    ASSERT_EQ(steps.size(), 13u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(steps[i], 0.08f * float(i + 1), 1e-5f) << i;
    EXPECT_FLOAT_EQ(steps.back(), 1.0f);
    // The first step comes on the first frame and the others 0.1 s apart, so the thirteenth falls
    // at about 1.2 s and the tick that removes the timer at about 1.3 s.
    EXPECT_NEAR(Time::time - start, 1.3, 0.05) << "the fade ends one tick after the 13th step";
    EXPECT_EQ(TimerHelper::Count(), 0u);
    EXPECT_EQ(MusicClip(), "Backgound");
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_TRUE(Music()->Loop());
}

TEST_F(GameAudioMgrTest, SwitchingTrackSwapsOnTheFirstTick) {
    mgr->PlaySound(AudioType::Backgound);
    // Lets the first fade finish, so the switch starts from a track at full volume.
    FadeSteps();
    mgr->PlaySound(AudioType::Game);
    EXPECT_EQ(mgr->musicObj->name, "Game");
    EXPECT_EQ(MusicClip(), "Backgound") << "the old track plays until the first tick";
    EXPECT_TRUE(Music()->IsPlaying());
    Frames(1);
    EXPECT_EQ(MusicClip(), "Game");
    // The swap and the first fade step happen on the same tick, so the new track is never heard at
    // the old volume.
    EXPECT_NEAR(Music()->Volume(), 0.08f, 1e-6f);
    EXPECT_EQ(mgr->audioRootObj->ChildCount() + mgr->musicRootObj->ChildCount(), 1) << "one music source";
}

TEST_F(GameAudioMgrTest, RequestingThePlayingTrackRestoresVolumeWithoutRestart) {
    mgr->PlaySound(AudioType::Game);
    FadeSteps();
    Frames(30);
    // Lowers the volume first, so that the return to 1 can be seen.
    mgr->SetVolume(AudioType::Game, 0.1f);
    EXPECT_FLOAT_EQ(Music()->Volume(), 0.1f);
    mgr->SetVolume(AudioType::Backgound, 0.5f); // not the current music: ignored
    EXPECT_FLOAT_EQ(Music()->Volume(), 0.1f);
    float before = Music()->PlaybackTime();
    mgr->PlaySound(AudioType::Game);
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
    // No frame has run in between, so an unchanged position shows that the track was not started
    // again.
    EXPECT_FLOAT_EQ(Music()->PlaybackTime(), before);
    EXPECT_EQ(TimerHelper::Count(), 0u) << "no new fade";
}

TEST_F(GameAudioMgrTest, FadeHoldsWhileTimeIsFrozen) {
    mgr->PlaySound(AudioType::Game);
    Frames(20);
    float held = Music()->Volume();
    // Both bounds are needed: at 0 or 1 the volume could stay the same without any fade being
    // held.
    ASSERT_GT(held, 0.0f);
    ASSERT_LT(held, 1.0f);
    Time::timeScale = 0;
    // Six times as many frames as the fade has had so far, so a timer running on unscaled time
    // would have changed the volume.
    Frames(120);
    EXPECT_FLOAT_EQ(Music()->Volume(), held);
    Time::timeScale = 1;
    FadeSteps();
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
}

TEST_F(GameAudioMgrTest, ANewRequestDuringAFadeLeavesNoTimerBehind) {
    mgr->PlaySound(AudioType::Backgound);
    // Leaves the first fade unfinished, so its timer is still running when the next track is
    // requested.
    Frames(20);
    mgr->PlaySound(AudioType::Game);
    FadeSteps();
    // More frames after the fade give a leftover timer the chance to show itself in the count, the
    // clip or the volume.
    Frames(60);
    EXPECT_EQ(TimerHelper::Count(), 0u);
    EXPECT_EQ(MusicClip(), "Game");
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
}

TEST_F(GameAudioMgrTest, MusicSwitchRestartsTrackAndBothOffPausesOutput) {
    mgr->PlaySound(AudioType::Game);
    FadeSteps();
    Frames(60);
    // The track must be well past its start, or position 0 after switching back on would prove
    // nothing.
    ASSERT_GT(Music()->PlaybackTime(), 0.5f);
    mgr->EnableMusic(false);
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_FALSE(AudioListener::Pause()) << "effects are still on";
    mgr->EnableMusic(true);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_FLOAT_EQ(Music()->PlaybackTime(), 0.0f);

    // Turning effects off does not look at the music switch. The pause comes with the later
    // EnableMusic(false), which finds both off, and turning music on lifts it even though effects
    // stay off.
    mgr->EnableAudio(false);
    EXPECT_FALSE(AudioListener::Pause()) << "only the music switch checks";
    mgr->EnableMusic(false);
    EXPECT_TRUE(AudioListener::Pause());
    mgr->EnableMusic(true);
    EXPECT_FALSE(AudioListener::Pause());
}

TEST_F(GameAudioMgrTest, StoredSettingsPickTheGroups) {
    struct Case {
        bool sound, music, paused;
    };
    // Output pauses in the last case alone, where both switches are off.
    for (Case c : {Case{true, true, false}, Case{false, true, false}, Case{true, false, false},
                   Case{false, false, true}}) {
        StaticData::userData.soundIsOn = c.sound;
        StaticData::userData.musicIsOn = c.music;
        // Applies the two stored switches to the existing roots, so one manager can go through the
        // cases in turn.
        mgr->EnableByPreserveSetting();
        EXPECT_EQ(mgr->audioRootObj->ActiveSelf(), c.sound);
        EXPECT_EQ(mgr->musicRootObj->ActiveSelf(), c.music);
        EXPECT_EQ(AudioListener::Pause(), c.paused);
    }
}

TEST_F(GameAudioMgrTest, GoneManagerLeavesNoInstanceOrTicks) {
    mgr->PlaySound(AudioType::Game);
    // Three frames leave the fade in progress, so its timer is still alive when the manager is
    // destroyed.
    Frames(3);
    Destroy(mgr->gameObject);
    // The checks wait a frame for the destruction to take effect.
    Frames(1);
    EXPECT_EQ(GameAudioMgr::GetInstance(), nullptr);
    EXPECT_EQ(TimerHelper::Count(), 0u);
}

TEST_F(GameAudioMgrTest, TemplatesAssignClipsByField) {
    WriteToneWav(assets_ / "sounds/Other.wav", 0.25);
    // The field "win" names a clip without its extension and replaces that one kind. Result is not
    // mentioned and keeps the clip named after it.
    auto t = Template::Parse(
        R"({"name": "M2", "components": [{"type": "GameAudioMgr", "win": "sounds/Other"}]})", "m.json");
    ASSERT_TRUE(t);
    // The fixture's manager has to be gone first, so that GetInstance returns the one from the
    // template.
    Destroy(mgr->gameObject);
    Frames(1);
    t->Instantiate();
    GameAudioMgr* m = GameAudioMgr::GetInstance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAudioByType(AudioType::Win)->Name(), "Other");
    EXPECT_EQ(m->GetAudioByType(AudioType::Result)->Name(), "Result");
}

// The shipped clips: one per kind, short effects, a 2 s win, a 3 s countdown, long music.
TEST(ShippedSounds, EveryKindHasAFittingClip) {
    size_t bytes = 0;
    for (int i = 0; i < kKinds; ++i) {
        auto t = static_cast<AudioType>(i);
        std::string path = std::string(MINDLOOM_ASSETS_DIR) + "/sounds/" + AudioTypeName(t) + ".wav";
        SCOPED_TRACE(path);
        std::string why;
        // An unreadable file gives an empty result and puts the reason in why, which the check
        // prints.
        auto h = WavHeader::ParseFile(path, &why);
        ASSERT_TRUE(h) << why;
        EXPECT_FALSE(h->truncated);
        EXPECT_EQ(h->formatTag, WavHeader::kPcm);
        EXPECT_EQ(h->bitsPerSample, 16);
        EXPECT_EQ(h->channels, 1);
        EXPECT_TRUE(h->sampleRate == 22050 || h->sampleRate == 44100);
        double len = h->LengthSeconds();
        if (t == AudioType::Backgound || t == AudioType::Game) {
            EXPECT_GE(len, 20.0);
            EXPECT_LE(len, 40.0);
        } else if (t == AudioType::Win) {
            // The win sound may be off by a quarter of a second, while the countdown below is held
            // to 0.05 s.
            EXPECT_NEAR(len, 2.0, 0.25);
        } else if (t == AudioType::Cooldown) {
            EXPECT_NEAR(len, 3.0, 0.05);
        } else {
            EXPECT_GE(len, 0.05);
            EXPECT_LE(len, 2.0);
        }
        bytes += std::filesystem::file_size(path);
    }
    // Mono 16-bit sound at 22050 Hz takes 44,100 bytes a second, so two tracks of 40 s need about
    // 3.5 MB and fit. At 44100 Hz they would need about 7 MB and break the limit.
    EXPECT_LT(bytes, 6u * 1000 * 1000);
}
