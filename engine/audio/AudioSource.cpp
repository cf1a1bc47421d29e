/*
 * Boils a source's settings down to one level and hands it to its voice. Setters that affect
 * loudness end in Sync, which recomputes EffectiveVolume, and LateUpdate repeats this for spatial
 * sources because source or listener may have moved. Play brings buffer, loop flag and level up to
 * date before starting the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip_);
    f.Add("loop", &AudioSource::loop_);
    f.Add("volume", &AudioSource::volume_);
    f.Add("mute", &AudioSource::mute_);
    f.Add("playOnAwake", &AudioSource::playOnAwake_);
    f.Add("rolloffMode", &AudioSource::rolloffMode_);
    f.Add("spatialBlend", &AudioSource::spatialBlend_);
    f.Add("minDistance", &AudioSource::minDistance_);
    f.Add("maxDistance", &AudioSource::maxDistance_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    voice_.SetBuffer(clip_ ? clip_->Buffer() : nullptr);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because its comparisons are all false, so std::clamp would let it
    // through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Sync();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Sync();
}

void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
    rolloffMode_ = mode;
    Sync();
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
    Sync();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(0.0f, minDistance);
    // The far distance is raised to the near one, so (5, 2) is stored as 5 and 5.
    maxDistance_ = std::max(minDistance_, maxDistance);
    Sync();
}

float AudioSource::EffectiveVolume() const {
    if (mute_)
        return 0;
    float fade = 1;
    AudioListener* ear = AudioListener::Current();
    if (spatialBlend_ > 0 && ear && gameObject) {
        float d = Vec2::Distance(transform().Position().xy(), ear->transform().Position().xy());
        // Fields filled through Reflect bypass SetDistances, so the order is enforced again; the
        // small floor keeps the logarithmic division away from zero.
        float lo = std::max(minDistance_, 1e-3f), hi = std::max(maxDistance_, lo);
        if (rolloffMode_ == AudioRolloffMode::Logarithmic)
            fade = lo / std::clamp(d, lo, hi);
        else
            fade = hi > lo ? 1 - Clamp01((d - lo) / (hi - lo)) : (d <= lo ? 1.0f : 0.0f);
    }
    return volume_ * Lerp(1.0f, fade, spatialBlend_);
}

void AudioSource::Sync() {
    voice_.SetVolume(EffectiveVolume());
}

void AudioSource::Play() {
    if (!clip_)
        return;
    if (!IsActiveAndEnabled()) {
        Log::Debug("sound ", clip_->Name(), " not played: its source is not active");
        return;
    }
    // Template loading writes fields directly; pick up whatever they hold now.
    if (voice_.Buffer() != clip_->Buffer())
        voice_.SetBuffer(clip_->Buffer());
    voice_.SetLoop(loop_);
    Sync();
    voice_.Play();
}

void AudioSource::Stop() {
    voice_.Stop();
}

bool AudioSource::IsPlaying() const {
    return voice_.IsPlaying();
}

float AudioSource::PlaybackTime() const {
    return float(voice_.Position());
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

void AudioSource::OnDisable() {
    voice_.Stop();
}

void AudioSource::LateUpdate() {
    if (spatialBlend_ > 0)
        Sync();
}

} // namespace eng
