#pragma once

#include <functional>

namespace eng {

/// Hands work from worker threads to the frame loop: posted functions run on the main thread at
/// the start of the next frame, in the order they were posted.
class MainThread {
public:
    /// Safe from any thread.
    static void Post(std::function<void()> fn);
    /// Hooks the queue into the frame loop; call on the main thread (repeat calls do nothing).
    static void Install();
    /// Runs everything posted so far now (the frame hook calls it; tests may too). Main thread only.
    static void Drain();
    /// True on the thread that installed the queue.
    static bool IsMainThread();
};

} // namespace eng
