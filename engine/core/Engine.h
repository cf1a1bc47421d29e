#pragma once

#include <functional>
#include <vector>

namespace eng {

/// The frame loop. One Step is one frame, in this order:
///   Early hooks (input) → Start → fixed steps [FixedUpdate → FixedStep hooks (physics, contacts)]
///   → Pointer hooks (event system) → Start → Update → PostUpdate hooks (tweens, animators, timers)
///   → LateUpdate → Render hooks → deferred destroys → EndOfFrame hooks (scene switches).
/// Subsystems plug in through hooks so the core knows none of them.
class Engine {
public:
    enum class Phase { Early, FixedStep, Pointer, PostUpdate, Render, EndOfFrame, Count };

    static Engine& Get();

    /// Adds a hook; lower `order` runs first within a phase. Returns an id for RemoveHook.
    int AddHook(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    /// Runs one frame that lasted `unscaledDt` real seconds.
    void Step(float unscaledDt);

    /// Forgets partial fixed-step time (tests and scene restarts).
    void ResetFixedClock() { fixedAccumulator_ = 0; }

    /// Fixed steps per frame are capped so a long stall cannot spiral.
    static constexpr int kMaxFixedSteps = 8;

private:
    struct Hook {
        int id;
        Phase phase;
        int order;
        std::function<void()> fn;
    };
    void Run(Phase phase);
    std::vector<Hook> hooks_;
    int nextId_ = 1;
    double fixedAccumulator_ = 0;
};

} // namespace eng
