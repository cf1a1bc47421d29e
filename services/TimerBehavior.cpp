/*
 * Runs one callback either once or repeatedly, judged against game time. A Begin function stores
 * the callback and the due time, and Tick fires it when that time has come, so nothing happens
 * unless Tick keeps being called.
 */
#include "services/TimerBehavior.h"

#include "engine/core/Time.h"

void TimerBehavior::BeginTimer(OnTimerEnd timerListener, int id, float fTime, bool ignoreTimeScale) {
    if (!timerListener || !(fTime > 0))
        return;
    onTimerEnd = std::move(timerListener);
    timerID = id;
    mode_ = Mode::Once;
    // With ignoreTimeScale the delay is multiplied by the scale at this moment: 2 s at scale 0.5
    // become 1 s of game time, which lasts 2 real seconds if the scale stays.
    due_ = eng::Time::time + static_cast<double>(fTime) * GetTimeScale(ignoreTimeScale);
}

void TimerBehavior::EndTimer() {
    mode_ = Mode::None;
    if (onTimerEnd)
        onTimerEnd(timerID);
}

void TimerBehavior::BeginRepeatTimer(OnRepeatTimerEvent timerListener, int id, float fTime,
                                     bool ignoreTimeScale) {
    if (!timerListener || !(fTime > 0))
        return;
    onRepeatTimerEvent = std::move(timerListener);
    timerID = id;
    mode_ = Mode::Repeat;
    // The first call comes after 0.01 s whatever the period.
    due_ = eng::Time::time + 0.01;
    period_ = static_cast<double>(fTime) * GetTimeScale(ignoreTimeScale);
}

void TimerBehavior::EndRepeatTimer() {
    if (onRepeatTimerEvent)
        onRepeatTimerEvent(timerID);
}

float TimerBehavior::GetTimeScale(bool ignoreTimeScale) const {
    return ignoreTimeScale && eng::Time::timeScale > 0 ? eng::Time::timeScale : 1.0f;
}

void TimerBehavior::Tick() {
    if (mode_ == Mode::None || !IsActiveAndEnabled() || eng::Time::time + 1e-9 < due_)
        return;
    if (mode_ == Mode::Once) {
        EndTimer();
        return;
    }
    // Keeps its cadence; a period shorter than a frame still fires only once per frame.
    due_ += period_;
    // Runs the callback without ending the timer: the mode stays Repeat.
    EndRepeatTimer();
}
