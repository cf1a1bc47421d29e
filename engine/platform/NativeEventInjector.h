#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// Posts OS-level events into SDL's event queue the way the video and touch drivers do, including
/// SDL's own synthetic mirror events. Lets tests and tools drive the real event path of `Platform`
/// without a display. Positions of mouse events are window points; finger positions are 0..1 of
/// the window, top-left origin. Each call returns false when SDL refused the event.
class NativeEventInjector {
public:
    /// `fromTouch`: the event is SDL's mouse copy of a touch (its `which` is the touch mouse id).
    static bool MouseButton(int x, int y, bool down, bool fromTouch = false, int button = 1);
    static bool MouseMotion(int x, int y, bool leftHeld, bool fromTouch = false);
    /// `fromMouse`: the event is SDL's touch copy of a mouse press (its touch id is the mouse one).
    enum class FingerPhase { Down, Motion, Up };
    static bool Finger(FingerPhase phase, int64_t fingerId, float x, float y, bool fromMouse = false);
    /// A key by its SDL key name ("Escape", "F11", "Return", "AC Back"); `alt` holds Alt down.
    static bool Key(const std::string& name, bool alt = false, bool repeat = false);
    static bool Quit();
    /// The window changed size to `w`x`h` points.
    static bool WindowResized(int w, int h);
    /// What the OS says as the app comes and goes.
    enum class LifeCycle {
        Minimized,
        Restored,
        FocusLost,
        FocusGained,
        WillEnterBackground,
        DidEnterForeground
    };
    static bool AppLifeCycle(LifeCycle what);
};

} // namespace eng
