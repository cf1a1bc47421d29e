#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

/// One animation played (or waiting) on a track of an AnimationState. Handlers may set, queue and
/// clear animations freely; they run after the state's update, never inside it.
class TrackEntry {
public:
    using Handler = std::function<void(TrackEntry& entry)>;

    std::string animationName;
    std::string motion;
    float amplitude = 1;
    int trackIndex = 0;
    bool loop = false;
    /// Seconds (track time of the previous entry) before this one starts; see AddAnimation.
    float delay = 0;
    /// Seconds played, from 0 when the entry starts.
    float trackTime = 0;
    /// Multiplies the state's time scale for this entry.
    float timeScale = 1;
    /// The animation's length in seconds.
    float animationEnd = 1;

    /// Each time the animation reaches its end: once when not looping, every cycle when looping.
    Handler Complete;
    /// When the entry starts playing (after its delay).
    Handler Start;
    /// When the entry stops: replaced, cleared, or followed by the next queued entry.
    Handler End;

    /// Seconds into the animation (wrapped when looping, held at the end when not).
    float AnimationTime() const;
    /// True once a non-looping entry has reached its end (looping: after the first cycle).
    bool IsComplete() const { return trackTime >= animationEnd; }
    bool Started() const { return started_; }
    bool Ended() const { return ended_; }

private:
    friend class AnimationState;
    std::shared_ptr<TrackEntry> next_;
    bool started_ = false;
    bool ended_ = false;
};

inline float TrackEntry::AnimationTime() const {
    if (animationEnd <= 0)
        return 0;
    if (!loop)
        return trackTime < animationEnd ? trackTime : animationEnd;
    float cycles = static_cast<float>(static_cast<long long>(trackTime / animationEnd));
    return trackTime - cycles * animationEnd;
}

} // namespace eng
