#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class SoundBuffer;
class SoundVoice;

/// The sound output: SDL_mixer with one mixer channel per voice. When no device can be opened
/// (headless runs, no sound server) the same calls run silently: clips still report their lengths
/// and voices report playing for exactly their length on the device clock, so game timing does not
/// depend on whether anyone can hear it.
class AudioDevice {
public:
    static AudioDevice& Instance();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the output on first call (later calls return the same answer). Headless runs never
    /// open one. False means silent mode; that is logged once as a warning.
    bool Open();
    /// Starts opening the output on a worker so start-up goes on meanwhile: a sound server can take
    /// a tenth of a second to answer, or to fail. The first call that needs the output waits for it.
    /// Where there are no threads it opens at once.
    void OpenInBackground();
    /// True while the worker is still opening the output.
    bool IsOpening() const { return opening_ && !openerDone_.load(std::memory_order_acquire); }
    /// A clip loaded while the output is still opening: its samples are converted once the output
    /// is open (the first play of it waits for that).
    void ConvertWhenOpen(std::weak_ptr<SoundBuffer> buffer) { waiting_.push_back(std::move(buffer)); }
    /// A voice played while the output is still opening: the frame does not wait for the sound
    /// server; the voice goes to the output at the end of the first frame that finds it open.
    void StartWhenOpen(SoundVoice* voice);
    /// A voice going away, or stopped, is no longer started.
    void ForgetVoice(SoundVoice* voice);
    /// Stops every voice and releases the output. Clips and voices made before stay usable and
    /// play silently (or on the next opened device, once loaded again).
    void Close();
    bool IsOpen() const {
        Settle();
        return open_;
    }
    /// True once Open() has run and found no device.
    bool IsSilent() const {
        Settle();
        return tried_ && !open_;
    }

    /// Output format of the open device: frames per second, channels, bytes per sample.
    int Frequency() const {
        Settle();
        return frequency_;
    }
    int OutputChannels() const {
        Settle();
        return outChannels_;
    }
    int BytesPerSample() const {
        Settle();
        return bytesPerSample_;
    }
    /// Bumped on every open; clips loaded for an earlier device are not handed to this one.
    uint32_t Generation() const {
        Settle();
        return generation_;
    }

    /// Clock in seconds used for silent-mode timing; by default a monotonic wall clock. The engine
    /// hands in its unscaled time so headless fixed-step runs time sounds by frames.
    void SetClock(std::function<double()> clock);
    /// Clock time minus the time spent paused: what a playing voice has heard.
    double PlayTime() const;

    /// Global pause of all output (a paused voice still counts as playing and resumes where it was).
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    /// Output halted while the application is in the background, on top of the global pause.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return suspended_; }

    /// A free mixer channel for one voice, or -1 when no device is open.
    int AcquireChannel();
    void ReleaseChannel(int channel);

private:
    AudioDevice();
    ~AudioDevice() = default;

    double ClockNow() const;
    /// The slow part of opening, safe on a worker: the driver and the device. Null, or why not.
    static const char* OpenOutput(std::string& detail);
    /// The rest of opening, on the caller's thread.
    bool FinishOpen(const char* why, const std::string& detail);
    /// Waits for an open under way on the worker and takes its answer.
    void Settle() const {
        if (opening_)
            const_cast<AudioDevice*>(this)->JoinOpener();
    }
    void JoinOpener();

    bool opening_ = false;
    std::atomic<bool> openerDone_{false};
    std::vector<std::weak_ptr<SoundBuffer>> waiting_; ///< clips loaded while the output was opening
    std::vector<SoundVoice*> pendingVoices_;          ///< voices played while it was opening
    [[maybe_unused]] int pollHook_ = 0;               ///< unused where there are no threads
    std::thread opener_;
    const char* openerWhy_ = nullptr;
    std::string openerDetail_;

    bool tried_ = false;
    bool open_ = false;
    bool warned_ = false;
    void Apply();
    bool paused_ = false;
    bool suspended_ = false;
    bool halted_ = false; ///< paused or suspended: what the mixer was last told
    uint32_t generation_ = 0;
    int frequency_ = 0;
    int outChannels_ = 0;
    int bytesPerSample_ = 0;
    int allocated_ = 0;
    std::vector<int> freeChannels_;
    std::function<double()> clock_;
    double pauseStart_ = 0;  ///< clock time when the current pause began
    double pausedTotal_ = 0; ///< clock seconds spent paused before the current pause
};

} // namespace eng
