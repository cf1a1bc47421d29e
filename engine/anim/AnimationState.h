#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Named animations on numbered tracks, after the usual skeletal runtime: each track plays one entry
/// and may hold a queue of entries to follow. The highest track with a playing entry shows its
/// animation; a non-looping entry that has finished keeps showing its last pose until replaced.
///
/// Events (Start, Complete, End) are collected during Update and delivered after it, in order, to
/// the entry's handlers and then to the state-wide ones; a handler may change the tracks.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<SkeletonData> data = nullptr) : data_(std::move(data)) {}

    void SetData(std::shared_ptr<SkeletonData> data) { data_ = std::move(data); }
    const std::shared_ptr<SkeletonData>& Data() const { return data_; }

    /// Replaces what `track` plays (the current entry ends, the queue is dropped) and starts `name`
    /// at once. Null (logged) when the skeleton has no such animation or the track is negative.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the last entry of `track`. `delay` > 0: seconds after that entry started;
    /// `delay` <= 0: when it ends (its next cycle end when looping) plus `delay`. On an empty track
    /// the entry becomes current at once and waits max(delay, 0) seconds before it starts.
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    /// Ends the current entry of `track` and drops its queue.
    void ClearTrack(int track);
    void ClearTracks();
    /// The entry playing (or waiting on its delay) on `track`, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    /// Multiplies every entry's speed.
    float timeScale = 1;
    /// State-wide handlers, after the entry's own, for every entry of every track.
    TrackEntry::Handler Complete;
    TrackEntry::Handler Start;
    TrackEntry::Handler End;

    /// Advances every track by `dt` seconds and then delivers the events of the step.
    void Update(float dt);
    /// The entry whose animation is shown: the highest track's started entry, or null.
    std::shared_ptr<TrackEntry> ShownEntry() const;

private:
    enum class EventType { Start, Complete, End };
    struct Event {
        EventType type;
        std::shared_ptr<TrackEntry> entry;
    };
    std::shared_ptr<TrackEntry> Make(int track, const std::string& name, bool loop);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void EndEntry(const std::shared_ptr<TrackEntry>& e);
    void Drain();

    std::shared_ptr<SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Event> events_;
    bool draining_ = false;
};

} // namespace eng
