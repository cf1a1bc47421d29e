#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

/// The end of an asynchronous fetch. It ends on the service's own thread; work that touches game
/// state continues with ContinueWithOnMainThread.
class FetchTask : public std::enable_shared_from_this<FetchTask> {
public:
    enum class Status { Running, Completed, Faulted, Canceled };

    Status status() const;
    bool IsCompleted() const { return status() == Status::Completed; }
    bool IsFaulted() const { return status() == Status::Faulted; }
    bool IsCanceled() const { return status() == Status::Canceled; }
    bool IsDone() const { return status() != Status::Running; }

    /// Runs `fn` on the thread that ends the task (at once when it has already ended).
    void ContinueWith(std::function<void(const FetchTask&)> fn);
    /// Runs `fn` on the main thread in the frame after the task has ended.
    void ContinueWithOnMainThread(std::function<void(const FetchTask&)> fn);

    /// Ends the task (any thread); later calls do nothing.
    void Finish(Status status);

private:
    mutable std::mutex mutex_;
    Status status_ = Status::Running;
    std::vector<std::function<void(const FetchTask&)>> continuations_;
};

} // namespace eng
