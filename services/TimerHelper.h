#pragma once

#include <functional>
#include <map>

namespace eng {
class GameObject;
}

using TimerFunctionDelegate = std::function<void()>;

/// The game's one timer service: callbacks by id after a delay (one-shot) or every period
/// (repeating), in scaled game time, so a time scale of 0 freezes them all.
/// Ids count up from 1 and are never reused; a one-shot that could not be set answers 2147483647,
/// a repeating one -1; killing any unknown id does nothing.
class TimerHelper {
public:
    static constexpr int kNoTimer = 2147483647;
    static constexpr int kNoRepeatTimer = -1;

    static int SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale);
    static int SetTimer(TimerFunctionDelegate func, float fTime) {
        return SetTimer(std::move(func), fTime, false);
    }
    static int SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale);
    static int SetRepeatTimer(TimerFunctionDelegate func, float fTime) {
        return SetRepeatTimer(std::move(func), fTime, false);
    }
    static void KillTimer(int timerID);
    static int GetTimerID();

    /// Dispatchers the runners report to.
    static void OnTimerEnd(int timerID);
    static void OnRepeatTimerEvent(int timerID);

    /// Timers alive now (tests).
    static size_t Count();
    /// Kills every timer and restarts ids at 1 (tests only).
    static void ResetForTests();

private:
    static void EnsureTicking();
    static void TickAll();
    static eng::GameObject* MakeRunnerObject(int id);
};
