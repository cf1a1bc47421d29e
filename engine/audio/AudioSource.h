#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/platform/audio/SoundVoice.h"

#include <memory>

namespace eng {

/// How a spatial source fades with distance to the listener.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

template <> struct EnumNames<AudioRolloffMode> {
    static constexpr std::pair<const char*, AudioRolloffMode> names[] = {
        {"Logarithmic", AudioRolloffMode::Logarithmic},
        {"Linear", AudioRolloffMode::Linear},
        {"Custom", AudioRolloffMode::Custom}};
};

/// Plays one clip at a time on a channel of its own: playing again restarts it, other sources play
/// alongside. Stops when disabled; with playOnAwake it starts its clip each time it is enabled.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// A new clip stops the current sound.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loop() const { return loop_; }
    /// Takes effect at the next Play().
    void SetLoop(bool loop) { loop_ = loop; }
    /// 0..1, applied at once.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    AudioRolloffMode RolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode);
    /// 0 = plain stereo sound (distance ignored), 1 = fully faded by distance.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    /// World units: full level inside minDistance; linear roll-off reaches silence at maxDistance.
    void SetDistances(float minDistance, float maxDistance);

    /// Plays the clip from its start. Nothing without a clip or while the source is not active and
    /// enabled.
    void Play();
    void Stop();
    /// True while the clip sounds (globally paused counts); for a looping clip until Stop.
    bool IsPlaying() const;
    /// Seconds into the clip.
    float PlaybackTime() const;

    /// The level sent to the mixer: volume × mute × distance fade.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Fields<AudioSource>& f);

private:
    void Sync();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    SoundVoice voice_;
};

} // namespace eng
