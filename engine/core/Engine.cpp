/*
 * Drives a frame by alternating world calls with hooks. Hooks sit in one vector sorted by phase
 * and then order, and Run picks out those of a single phase. Step sets the clocks first, since the
 * code it calls reads them.
 */
#include "engine/core/Engine.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

int Engine::AddHook(Phase phase, std::function<void()> fn, int order) {
    int id = nextId_++;
    Hook h{id, phase, order, std::move(fn)};
    // upper_bound inserts behind equal entries, so hooks of the same phase and order run in the
    // order they were added.
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(pos, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::Run(Phase phase) {
    // By id, so hooks added or removed by a hook are safe.
    std::vector<int> ids;
    for (auto& h : hooks_)
        if (h.phase == phase)
            ids.push_back(h.id);
    for (int id : ids) {
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it != hooks_.end()) {
            // Calls a copy, because a hook that removes itself or adds another would destroy or
            // move the stored function while it runs.
            auto fn = it->fn;
            fn();
        }
    }
}

void Engine::Step(float unscaledDt) {
    World& world = World::Get();
    unscaledDt = std::max(0.0f, unscaledDt);
    float scale = std::max(0.0f, Time::timeScale);
    float dt = unscaledDt * scale;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    Time::deltaTime = dt;
    Time::time += dt;

    Run(Phase::Early);
    world.RunStarts();

    fixedAccumulator_ += dt;
    int steps = 0;
    const double fixedDt = Time::fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a due step. With a step of 0.02, a frame of
    // 0.05 runs two steps and carries 0.01 over.
    while (fixedAccumulator_ + 1e-7 >= fixedDt && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= fixedDt;
        ++steps;
        Time::inFixedStep = true;
        Time::fixedTime += fixedDt;
        // Code in a fixed step reads the step length as deltaTime; the frame's value returns
        // afterwards.
        Time::deltaTime = Time::fixedDeltaTime;
        world.CallAll(World::Call::FixedUpdate);
        Run(Phase::FixedStep);
        Time::inFixedStep = false;
        Time::deltaTime = dt;
    }
    if (steps == kMaxFixedSteps)
        fixedAccumulator_ = std::min(fixedAccumulator_, fixedDt);

    Run(Phase::Pointer);
    // Run again so components added by fixed steps or pointer hooks can start before their first
    // Update.
    world.RunStarts();
    world.CallAll(World::Call::Update);
    Run(Phase::PostUpdate);
    world.CallAll(World::Call::LateUpdate);
    Run(Phase::Render);
    world.FlushDestroys();
    Run(Phase::EndOfFrame);
    ++Time::frameCount;
}

} // namespace eng
