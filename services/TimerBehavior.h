#pragma once

#include "engine/core/Component.h"

#include <functional>

/// Reports a one-shot timer's end to the timer service.
using OnTimerEnd = std::function<void(int timerID)>;
/// Reports each tick of a repeating timer to the timer service.
using OnRepeatTimerEvent = std::function<void(int timerID)>;

/// The runner of one timer, on a scene object of its own named after the timer id (it survives
/// scene loads). Due times are in scaled game time and are checked once per frame, after Update;
/// destroying the runner cancels what it had scheduled.
class TimerBehavior : public eng::Component {
public:
    OnTimerEnd onTimerEnd;
    OnRepeatTimerEvent onRepeatTimerEvent;
    int timerID = 0;

    void BeginTimer(OnTimerEnd timerListener, int timerID, float fTime, bool ignoreTimeScale);
    void EndTimer();
    void BeginRepeatTimer(OnRepeatTimerEvent timerListener, int timeID, float fTime, bool ignoreTimeScale);
    void EndRepeatTimer();
    /// 1, or the current time scale when ignoreTimeScale is true and that scale is above 0.
    float GetTimeScale(bool ignoreTimeScale) const;

    /// Fires at most once: called by the service once per frame.
    void Tick();

private:
    enum class Mode { None, Once, Repeat };
    Mode mode_ = Mode::None;
    double due_ = 0;    ///< scaled game time of the next call
    double period_ = 0; ///< scaled seconds between repeat calls
};
