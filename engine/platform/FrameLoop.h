#pragma once

#include <functional>

namespace eng {

/// Drives the program's frames. On the desktop the loop is ours: it runs until a step says stop.
/// In a browser the page owns the loop: each step is called back once per display frame and
/// returns to the browser, so Run comes back at once and `end` runs after the last step.
class FrameLoop {
public:
    /// Calls `step` until it returns false, then `end`, whose result is the exit status. Returns
    /// that status, or kStillRunning when the host keeps calling the steps after Run returns.
    static int Run(std::function<bool()> step, std::function<int()> end);
    /// True when the host paces the frames: the program must never sleep or wait in a step.
    static bool PacedByHost();

    static constexpr int kStillRunning = -1;
};

} // namespace eng
