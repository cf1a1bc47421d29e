#include "engine/platform/audio/SoundVoice.h"

#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
int MixVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}
} // namespace

SoundVoice::~SoundVoice() {
    if (waitingForOutput_)
        AudioDevice::Instance().ForgetVoice(this);
    if (HasChannel())
        AudioDevice::Instance().ReleaseChannel(channel_);
}

bool SoundVoice::HasChannel() const {
    const AudioDevice& device = AudioDevice::Instance();
    return channel_ >= 0 && device.IsOpen() && channelGeneration_ == device.Generation();
}

void SoundVoice::SetBuffer(std::shared_ptr<const SoundBuffer> buffer) {
    Stop();
    buffer_ = std::move(buffer);
}

void SoundVoice::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (HasChannel())
        MixerLibrary::Opened().Volume(channel_, MixVolume(volume_));
}

void SoundVoice::Play() {
    Stop();
    if (!buffer_)
        return;
    AudioDevice& device = AudioDevice::Instance();
    playing_ = true;
    playLoop_ = loop_;
    startedAt_ = device.PlayTime();
    if (device.IsOpening()) {
        // Meanwhile the silent clock times it.
        waitingForOutput_ = true;
        device.StartWhenOpen(this);
        return;
    }
    Mix_Chunk* chunk = device.IsOpen() ? buffer_->ChunkFor(device.Generation()) : nullptr;
    if (!chunk)
        return;
    if (!HasChannel()) {
        channel_ = device.AcquireChannel();
        channelGeneration_ = device.Generation();
        if (channel_ < 0)
            return; // no channel left: keep silent timing
    }
    // A voice started during a global pause must wait with the rest; start it muted so the
    // moment before the pause lands is not heard.
    MixerLibrary::Opened().Volume(channel_, device.IsPaused() ? 0 : MixVolume(volume_));
    if (MixerLibrary::Opened().PlayChannelTimed(channel_, chunk, loop_ ? -1 : 0, -1) < 0)
        return;
    if (device.IsPaused()) {
        MixerLibrary::Opened().Pause(channel_);
        MixerLibrary::Opened().Volume(channel_, MixVolume(volume_));
    }
    onDevice_ = true;
}

void SoundVoice::StartOnOutput() {
    if (!waitingForOutput_)
        return;
    waitingForOutput_ = false;
    if (!IsPlaying())
        return; // over, or stopped
    Play();
}

void SoundVoice::Stop() {
    if (waitingForOutput_) {
        waitingForOutput_ = false;
        AudioDevice::Instance().ForgetVoice(this);
    }
    if (onDevice_ && HasChannel())
        MixerLibrary::Opened().HaltChannel(channel_);
    playing_ = false;
    onDevice_ = false;
}

bool SoundVoice::IsPlaying() const {
    if (!playing_)
        return false;
    if (onDevice_) {
        // A closed device ended every play.
        return HasChannel() && MixerLibrary::Opened().Playing(channel_) != 0;
    }
    double elapsed = AudioDevice::Instance().PlayTime() - startedAt_;
    // A clock that went back belongs to a new run: the old sound is over.
    if (elapsed < 0)
        return false;
    return playLoop_ || elapsed < buffer_->Length();
}

double SoundVoice::Position() const {
    if (!IsPlaying())
        return 0;
    double t = AudioDevice::Instance().PlayTime() - startedAt_;
    double len = buffer_->Length();
    return playLoop_ && len > 0 ? std::fmod(t, len) : std::min(t, len);
}

} // namespace eng
