#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class SoundBuffer;

/// One playing sound slot: a buffer, a loop flag and a volume on a mixer channel of its own, so a
/// voice restarts instead of overlapping itself and different voices play together. Without a
/// device it keeps the same timing on the device clock.
class SoundVoice {
public:
    SoundVoice() = default;
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    /// Changing the buffer stops the voice.
    void SetBuffer(std::shared_ptr<const SoundBuffer> buffer);
    const std::shared_ptr<const SoundBuffer>& Buffer() const { return buffer_; }

    /// Loops from the next Play().
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    /// 0..1 (clamped), applied at once, also while playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    /// Plays the buffer from its start (restarting if it was playing). No buffer: nothing.
    void Play();
    void Stop();
    /// True from Play() until the buffer has played out (never, while looping) or Stop(). A
    /// globally paused voice still counts as playing.
    bool IsPlaying() const;
    /// Puts a play that began while the output was opening on the output, from the start (a
    /// sound already over by then stays silent). Called by the device.
    void StartOnOutput();
    /// Seconds into the buffer, 0 when not playing.
    double Position() const;

private:
    bool HasChannel() const;

    std::shared_ptr<const SoundBuffer> buffer_;
    bool loop_ = false;
    bool playing_ = false;  ///< set by Play, cleared by Stop; the clock or mixer decides the rest
    bool playLoop_ = false; ///< loop flag the current play started with
    float volume_ = 1.0f;
    double startedAt_ = 0; ///< device play time at Play()
    int channel_ = -1;
    uint32_t channelGeneration_ = 0;
    bool onDevice_ = false;         ///< the current play went to the mixer, not the silent clock
    bool waitingForOutput_ = false; ///< played while the output was opening
};

} // namespace eng
