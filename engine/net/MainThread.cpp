/*
 * Queues functions under a mutex and runs them in batches from an Early frame hook that Install
 * adds once.
 */
#include "engine/net/MainThread.h"

#include "engine/core/Engine.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    bool installed = false;
    // The first thread to touch the queue counts as main until Install overwrites this.
    std::thread::id mainId = std::this_thread::get_id();
};
Queue& Q() {
    static Queue q;
    return q;
}
} // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn)
        return;
    std::lock_guard lock(Q().mutex);
    Q().items.push_back(std::move(fn));
}

void MainThread::Install() {
    Queue& q = Q();
    if (q.installed)
        return;
    q.installed = true;
    q.mainId = std::this_thread::get_id();
    Engine::Get().AddHook(
        Engine::Phase::Early, [] { Drain(); }, -1000);
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap: a function in the batch may call Post, which would
        // deadlock if the mutex were still held.
        std::lock_guard lock(Q().mutex);
        batch.swap(Q().items);
    }
    // Work posted while this batch runs waits for the next frame.
    for (auto& fn : batch)
        fn();
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == Q().mainId;
}

} // namespace eng
