#include "engine/platform/audio/AudioDevice.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/SoundBuffer.h"
#include "engine/platform/audio/SoundDecoder.h"
#include "engine/platform/audio/SoundVoice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace eng {

namespace {
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 32;
} // namespace

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: sources held by other statics may ask for it while the program exits. The
    // output itself is closed at exit.
    static AudioDevice* device = [] {
        auto* d = new AudioDevice();
        std::atexit([] { Instance().Close(); });
        return d;
    }();
    return *device;
}

AudioDevice::AudioDevice() = default;

namespace {
void SetWaveHint() {
    // Compressed clips end where their frame count says (as their length is reckoned), not after
    // the padding of their last block, so a loop stays seamless.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
}
} // namespace

const char* AudioDevice::OpenOutput(std::string& detail) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        detail = SDL_GetError();
        return "no audio driver";
    }
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix) {
        detail = MixerLibrary::Error();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return "no sound mixer";
    }
    if (mix->OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        detail = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return "cannot open the audio device";
    }
    return nullptr;
}

bool AudioDevice::Open() {
    Settle();
    if (tried_)
        return open_;
    tried_ = true;
    std::string detail;
    SetWaveHint();
    const char* why = Application::IsHeadless() ? "headless run" : OpenOutput(detail);
    return FinishOpen(why, detail);
}

void AudioDevice::OpenInBackground() {
    if (tried_ || opening_)
        return;
    SetWaveHint();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    Open();
#else
    if (Application::IsHeadless()) {
        Open();
        return;
    }
    // The worker touches only SDL and the two answers below; every other member stays on this
    // thread, so pausing and suspending need not wait for it.
    opening_ = true;
    openerDone_.store(false);
    opener_ = std::thread([this] {
        openerWhy_ = OpenOutput(openerDetail_);
        SDL_TLSCleanup(); // SDL's per-thread error text, which SDL frees only for its own threads
        openerDone_.store(true, std::memory_order_release);
    });
    // Once a frame: take the worker's answer as soon as it is there, without waiting for it.
    if (!pollHook_)
        pollHook_ = Engine::Get().AddHook(Engine::Phase::EndOfFrame, [this] {
            if (opening_ && openerDone_.load(std::memory_order_acquire))
                JoinOpener();
        });
#endif
}

void AudioDevice::JoinOpener() {
    opener_.join();
    opening_ = false;
    tried_ = true;
    FinishOpen(openerWhy_, openerDetail_);
    std::vector<std::weak_ptr<SoundBuffer>> waiting;
    waiting.swap(waiting_);
    for (auto& w : waiting)
        if (auto buffer = w.lock(); buffer && open_)
            buffer->Hear(buffer, generation_);
    std::vector<SoundVoice*> voices;
    voices.swap(pendingVoices_);
    for (SoundVoice* v : voices)
        v->StartOnOutput();
}

void AudioDevice::StartWhenOpen(SoundVoice* voice) {
    if (std::find(pendingVoices_.begin(), pendingVoices_.end(), voice) == pendingVoices_.end())
        pendingVoices_.push_back(voice);
}

void AudioDevice::ForgetVoice(SoundVoice* voice) {
    std::erase(pendingVoices_, voice);
}

bool AudioDevice::FinishOpen(const char* why, const std::string& detail) {
    if (why) {
        if (!warned_)
            Log::Warning("audio: ", why, detail.empty() ? "" : ": ", detail, "; sound is off");
        warned_ = true;
        return false;
    }
    MixerLibrary::Opened().Init(MIX_INIT_OGG);
    Uint16 format = 0;
    MixerLibrary::Opened().QuerySpec(&frequency_, &format, &outChannels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    allocated_ = MixerLibrary::Opened().AllocateChannels(kFirstChannels);
    freeChannels_.clear();
    for (int c = allocated_ - 1; c >= 0; --c)
        freeChannels_.push_back(c);
    open_ = true;
    ++generation_;
    if (halted_)
        MixerLibrary::Opened().Pause(-1);
    Log::Debug("audio: ", frequency_, " Hz, ", outChannels_, " channels");
    return true;
}

void AudioDevice::Close() {
    Settle();
    if (open_) {
        // Conversion reads the device's format: none may run while it goes.
        SoundDecoder::Instance().Cancel();
        MixerLibrary::Opened().HaltChannel(-1);
        MixerLibrary::Opened().CloseAudio();
        MixerLibrary::Opened().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
    tried_ = false;
    allocated_ = 0;
    freeChannels_.clear();
}

void AudioDevice::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    // Pause bookkeeping belongs to the old clock.
    pausedTotal_ = 0;
    pauseStart_ = ClockNow();
}

double AudioDevice::ClockNow() const {
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double AudioDevice::PlayTime() const {
    return (halted_ ? pauseStart_ : ClockNow()) - pausedTotal_;
}

void AudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    Apply();
}

void AudioDevice::SetSuspended(bool suspended) {
    suspended_ = suspended;
    Apply();
}

void AudioDevice::Apply() {
    bool halt = paused_ || suspended_;
    if (halt == halted_)
        return;
    if (halt)
        pauseStart_ = ClockNow();
    else
        pausedTotal_ += ClockNow() - pauseStart_;
    halted_ = halt;
    if (open_) {
        if (halt)
            MixerLibrary::Opened().Pause(-1);
        else
            MixerLibrary::Opened().Resume(-1);
    }
}

int AudioDevice::AcquireChannel() {
    Settle();
    if (!open_)
        return -1;
    if (freeChannels_.empty()) {
        int before = allocated_;
        allocated_ = MixerLibrary::Opened().AllocateChannels(allocated_ * 2);
        for (int c = allocated_ - 1; c >= before; --c)
            freeChannels_.push_back(c);
        if (freeChannels_.empty())
            return -1;
    }
    int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

void AudioDevice::ReleaseChannel(int channel) {
    Settle();
    if (!open_ || channel < 0 || channel >= allocated_)
        return;
    MixerLibrary::Opened().HaltChannel(channel);
    freeChannels_.push_back(channel);
}

} // namespace eng
