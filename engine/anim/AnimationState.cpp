/*
 * Keeps time for named animations and works out when entries start, complete and give way to the
 * next one; it draws nothing itself. Queued entries hang from a track's current one as a chain
 * through next_. Code that changes a track pushes to events_, and Drain runs once the tracks are
 * consistent, so handlers see the finished change. Calls made from a handler append events that
 * the Drain already running delivers.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Log.h"

#include <cmath>

namespace eng {

// Checks the track for both callers, so SetCurrent can rely on an index of at least 0.
std::shared_ptr<TrackEntry> AnimationState::Make(int track, const std::string& name, bool loop) {
    if (track < 0) {
        Log::Error("animation \"", name, "\" on track ", track, ": tracks start at 0");
        return nullptr;
    }
    const SkeletonData::Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (!anim) {
        Log::Error("skeleton \"", data_ ? data_->name : std::string("(none)"), "\" has no animation \"", name,
                   "\"");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animationName = name;
    e->motion = anim->motion;
    e->amplitude = anim->amplitude;
    e->trackIndex = track;
    e->loop = loop;
    e->animationEnd = anim->duration;
    return e;
}

// ended_ limits End to one per entry. Entries dropped from a queue do not come through here and
// get no End.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& e) {
    if (!e || e->ended_)
        return;
    e->ended_ = true;
    events_.push_back({EventType::End, e});
}

void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    if (static_cast<int>(tracks_.size()) <= track)
        tracks_.resize(track + 1);
    if (tracks_[track]) {
        tracks_[track]->next_.reset();
        EndEntry(tracks_[track]);
    }
    tracks_[track] = entry;
    if (entry && entry->delay <= 0) {
        entry->started_ = true;
        events_.push_back({EventType::Start, entry});
    }
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    auto e = Make(track, name, loop);
    if (!e)
        return nullptr;
    SetCurrent(track, e);
    // Start is delivered before the caller has the entry, so an own Start handler set on the
    // result misses it, unless this call came from a handler.
    Drain();
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                                         float delay) {
    auto e = Make(track, name, loop);
    if (!e)
        return nullptr;
    if (!std::isfinite(delay))
        delay = 0;
    std::shared_ptr<TrackEntry> last = track < static_cast<int>(tracks_.size()) ? tracks_[track] : nullptr;
    if (!last) {
        e->delay = std::max(0.0f, delay);
        SetCurrent(track, e);
        Drain();
        return e;
    }
    while (last->next_)
        last = last->next_;
    // Turns a delay counted from the end into one counted from the start, which Update compares
    // with trackTime. Looping with duration 2 at trackTime 5, delay 0 gives 2 * (1 + 2) = 6 and
    // -0.5 gives 5.5. A one-shot of 2 seconds standing at 7 gives 7, so the switch comes on the
    // next moving update.
    if (delay <= 0) {
        float d = last->animationEnd;
        if (d > 0) {
            if (last->loop)
                delay += d * (1 + std::floor(last->trackTime / d));
            else
                delay += std::max(d, last->trackTime);
        } else {
            delay = last->trackTime;
        }
        delay = std::max(0.0f, delay);
    }
    e->delay = delay;
    last->next_ = e;
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track])
        return;
    auto e = tracks_[track];
    e->next_.reset();
    tracks_[track].reset();
    EndEntry(e);
    Drain();
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (auto e = tracks_[i]) {
            e->next_.reset();
            tracks_[i].reset();
            EndEntry(e);
        }
    // Delivered after the loop, so an animation started by an End handler is not cleared by it.
    Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track] : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::ShownEntry() const {
    // An entry still waiting on its delay is passed over, so a lower track shows until it starts.
    for (size_t i = tracks_.size(); i-- > 0;)
        if (tracks_[i] && tracks_[i]->started_)
            return tracks_[i];
    return nullptr;
}

void AnimationState::Update(float dt) {
    dt = std::max(0.0f, dt) * std::max(0.0f, timeScale);
    if (dt <= 0)
        return; // frozen: nothing starts, plays or completes
    for (size_t t = 0; t < tracks_.size(); ++t) {
        std::shared_ptr<TrackEntry> cur = tracks_[t];
        if (!cur)
            continue;
        float step = dt * std::max(0.0f, cur->timeScale);
        if (!cur->started_) {
            // Waiting on an empty track's delay.
            cur->delay -= step;
            if (cur->delay > 0)
                continue;
            // Time past the delay counts as play: with 0.1 left, a step of 0.25 starts the entry
            // 0.15 in.
            step = -cur->delay;
            cur->delay = 0;
            cur->started_ = true;
            events_.push_back({EventType::Start, cur});
        }
        // A queued entry may take over within this step (several, for short entries).
        for (int guard = 0; guard < 64 && cur; ++guard) {
            float before = cur->trackTime;
            float after = before + step;
            float d = cur->animationEnd;
            std::shared_ptr<TrackEntry> next = cur->next_;
            float switchAt = next ? next->delay : INFINITY;
            float until = std::min(after, switchAt);
            // The next entry's delay may already lie behind trackTime, and time must not run back.
            // The time carried over is capped at the step for the same case: trackTime 5, delay 3
            // and step 0.1 leave 0.1, not 2.1.
            if (until < before)
                until = before;
            if (d > 0) {
                if (cur->loop) {
                    // trackTime is not wrapped, so cycles are counted by division: going from 1.9
                    // to 4.1 with duration 2 passes two ends and gives two Completes.
                    auto cyclesBefore = static_cast<long long>(std::floor(before / d));
                    auto cyclesAfter = static_cast<long long>(std::floor(until / d));
                    for (long long c = cyclesBefore; c < cyclesAfter && c - cyclesBefore < 1000; ++c)
                        events_.push_back({EventType::Complete, cur});
                } else if (before < d && until >= d) {
                    events_.push_back({EventType::Complete, cur});
                }
            } else if (before == 0 && !cur->loop) {
                events_.push_back({EventType::Complete, cur});
            }
            cur->trackTime = until;
            if (!next || after < switchAt)
                break;
            // The next entry starts with the time left over.
            float left = std::min(after - switchAt, step);
            cur->next_.reset();
            EndEntry(cur);
            next->delay = 0;
            next->trackTime = 0;
            next->started_ = true;
            tracks_[t] = next;
            events_.push_back({EventType::Start, next});
            cur = next;
            step = left;
        }
    }
    Drain();
}

void AnimationState::Drain() {
    if (draining_)
        return; // the outer drain delivers events that handlers cause
    draining_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied by index, because a push_back from a handler can move the vector's storage.
        Event ev = events_[i]; // handlers may append
        TrackEntry& e = *ev.entry;
        const TrackEntry::Handler* own = nullptr;
        const TrackEntry::Handler* all = nullptr;
        switch (ev.type) {
        case EventType::Start:
            own = &e.Start;
            all = &Start;
            break;
        case EventType::Complete:
            own = &e.Complete;
            all = &Complete;
            break;
        case EventType::End:
            own = &e.End;
            all = &End;
            break;
        }
        if (*own) {
            // Copied so that the handler may replace itself while it runs.
            auto fn = *own;
            fn(e);
        }
        if (*all) {
            auto fn = *all;
            fn(e);
        }
    }
    events_.clear();
    draining_ = false;
}

} // namespace eng
