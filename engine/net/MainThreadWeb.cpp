#include "engine/core/Engine.h"
#include "engine/net/MainThread.h"

#include <vector>

namespace eng {

// A page has one thread: whatever posts runs on it, between frames, so no lock is needed.
namespace {
struct Queue {
    std::vector<std::function<void()>> items;
    bool installed = false;
};
Queue& Q() {
    static Queue q;
    return q;
}
} // namespace

void MainThread::Post(std::function<void()> fn) {
    if (fn)
        Q().items.push_back(std::move(fn));
}

void MainThread::Install() {
    Queue& q = Q();
    if (q.installed)
        return;
    q.installed = true;
    Engine::Get().AddHook(
        Engine::Phase::Early, [] { Drain(); }, -1000);
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    batch.swap(Q().items);
    // Work posted while this batch runs waits for the next frame.
    for (auto& fn : batch)
        fn();
}

bool MainThread::IsMainThread() {
    return true;
}

} // namespace eng
