/*
 * Runs continuations when a task ends, on whichever thread ends it. The status and the waiting
 * list share one mutex, so a continuation is either queued before the end or run at once, never
 * lost between.
 */
#include "engine/services/FetchTask.h"

#include "engine/net/MainThread.h"

namespace eng {

FetchTask::Status FetchTask::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void FetchTask::ContinueWith(std::function<void(const FetchTask&)> fn) {
    if (!fn)
        return;
    {
        std::lock_guard lock(mutex_);
        if (status_ == Status::Running) {
            continuations_.push_back(std::move(fn));
            return;
        }
    }
    fn(*this);
}

void FetchTask::ContinueWithOnMainThread(std::function<void(const FetchTask&)> fn) {
    if (!fn)
        return;
    MainThread::Install();
    // Holding self keeps the task alive until the posted call has run.
    ContinueWith([self = shared_from_this(), fn = std::move(fn)](const FetchTask&) {
        MainThread::Post([self, fn] { fn(*self); });
    });
}

void FetchTask::Finish(Status status) {
    std::vector<std::function<void(const FetchTask&)>> run;
    {
        std::lock_guard lock(mutex_);
        if (status_ != Status::Running || status == Status::Running)
            return;
        status_ = status;
        run.swap(continuations_);
    }
    // Run outside the lock, so a continuation can call status() or ContinueWith without deadlock.
    for (auto& fn : run)
        fn(*this);
}

} // namespace eng
