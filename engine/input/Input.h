#pragma once

#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"

#include <string>
#include <vector>

namespace eng {

/// Polled input state of the current frame, for game code that reads the pointer directly
/// (drawing, swipes). Fed by the program's event pump, one frame at a time.
class Input {
public:
    /// Starts a frame with the events that arrived since the last one.
    static void BeginFrame(const std::vector<InputEvent>& events);

    /// Button 0 is the primary pointer (left mouse button or first finger).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    /// The press in progress is called off: the button reads as up, and its lift is not reported.
    static void CancelPointer();
    /// True from a call-off until the next press.
    static bool PointerCancelled();
    static int TouchCount() { return GetMouseButton(0) ? 1 : 0; }
    /// Key pressed this frame, by name ("Escape" also stands for Android's back key).
    static bool GetKeyDown(const std::string& name);
    /// Events of this frame in order (the event system walks them).
    static const std::vector<InputEvent>& Events();
    static void Reset();
};

} // namespace eng
