#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace eng {

/// One HTTP(S) GET in the background (a worker thread, or the browser's own fetch), polled from the frame
/// loop: `isDone` turns true once the request has ended, then `error` (empty on success) and `text` can be
/// read. Windowed runs never wait for it. Headless runs advance a fixed step per frame at full speed, so
/// there a poll waits for the reply, but only until `headlessWaitSeconds` after the start: a reply that comes
/// later (a name lookup or a server that never answers) ends the request as failed, so a scripted run sees
/// the same outcome on the same frame and never stalls for the network's own timeouts (a browser's poll
/// cannot wait: there the bound only ends a request still open). Only http:// and
/// https:// are fetched, redirects included; a reply larger than `maxReplyBytes` is refused. While the
/// network is unreachable only loopback hosts are asked.
class WebRequest {
public:
    /// What the worker hands back once the request has ended.
    static constexpr double kHeadlessWaitSeconds = 0.5;

    struct Result {
        std::string error; ///< empty on success
        std::string text;  ///< reply body (also for HTTP error statuses)
        long responseCode = 0;
        std::map<std::string, std::string> headers; ///< lower-case names
    };
    struct Options {
        double timeoutSeconds = 10;
        /// Headless runs only: the longest a poll waits, counted from the start of the request.
        double headlessWaitSeconds = kHeadlessWaitSeconds;
        std::size_t maxReplyBytes = 1u << 20;
        /// Runs once the request has ended, before `isDone` turns true: on the worker thread (in a
        /// browser, between frames), at
        /// once inside Get when the request cannot start, or on the polling thread when a headless
        /// poll gives up waiting. It must not hold the request itself, and it is not called for an
        /// aborted request.
        std::function<void(const Result&)> onWorkerDone;
    };

    /// Starts a GET of `url` now. Call on the main thread.
    static std::shared_ptr<WebRequest> Get(const std::string& url, Options options);
    static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 10) {
        Options o;
        o.timeoutSeconds = timeoutSeconds;
        return Get(url, std::move(o));
    }

    /// Stops the transfer (if still running) and waits for the worker.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const;
    /// The fields below are valid once isDone() is true (empty before).
    bool succeeded() const { return isDone() && Done().error.empty(); }
    const std::string& error() const { return Done().error; }
    const std::string& text() const { return Done().text; }
    long responseCode() const { return Done().responseCode; }
    const Result& result() const { return Done(); }

    /// Ends the request with the error "aborted" unless it has already ended.
    void Abort();

    struct State;

private:
    explicit WebRequest(std::string url);
    const Result& Done() const;
    /// Headless: waits out the rest of the bound, then ends the request as failed.
    void WaitHeadless() const;

    std::string url_;
    std::shared_ptr<State> state_;
};

} // namespace eng
