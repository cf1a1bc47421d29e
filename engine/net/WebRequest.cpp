/*
 * Runs one HTTP GET per request on its own thread with libcurl and hands the outcome to the
 * polling thread. Get checks the URL and the network, sets up the handles and starts Run, which
 * drives the transfer while OnBody and OnHeader fill State::result. Run and a headless poll in
 * WaitHeadless compete for State::end; the winner reports the outcome and then sets done, which
 * isDone and Done read. Abort only raises cancel and wakes the worker, and the destructor aborts
 * before it joins.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/MainThread.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace eng {

namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct UrlDeleter {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
struct CurlText {
    void operator()(char* p) const { curl_free(p); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

void GlobalInit() {
    // Once for the process, from the main thread; never cleaned up, since workers may still be
    // ending while statics are destroyed.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

/// The URL's host, empty when it is not an http or https URL.
std::string HttpHost(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    char* raw = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK)
        return {};
    std::unique_ptr<char, CurlText> scheme(raw);
    std::string s = Lower(scheme.get());
    if (s != "http" && s != "https")
        return {};
    raw = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK)
        return {};
    std::unique_ptr<char, CurlText> host(raw);
    return Lower(host.get());
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]" || host == "::1";
}

} // namespace

// Owned jointly by the request and the Run thread, so it outlives whichever lets go first. The
// request ends once: moving end away from Open is the claim to it. A poll that gives up writes
// gaveUp, not result, because the worker may still be filling result at that moment.
struct WebRequest::State {
    /// Who ends the request: the worker with its outcome, or a headless poll that gave up.
    enum class End { Open, Worker, GaveUp };
    std::atomic<End> end{End::Open};
    // Set last, with release order, so a thread that reads true with acquire also sees the
    // finished result.
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point deadline; ///< headless polls wait until here
    double waitSeconds = 0;
    WebRequest::Result gaveUp;
    WebRequest::Result result;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Kept here rather than in Run so that Abort and WaitHeadless can wake a worker blocked in
    // curl_multi_poll.
    MultiHandle multi;
    std::function<void(const Result&)> onWorkerDone;
    std::thread worker;
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequest::State*>(user);
    size_t n = size * count;
    // With a limit of 1000 bytes and 900 held, a chunk of 100 is kept and one of 101 stops the
    // transfer.
    if (s->result.text.size() + n > s->maxBytes) {
        s->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    s->result.text.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequest::State*>(user);
    size_t n = size * count;
    std::string line(data, n);
    auto colon = line.find(':');
    // The status line "HTTP/1.1 200 OK" has no colon and is skipped, while "Content-Type:
    // text/html" is stored under content-type with the blank and line end trimmed. Skipped lines
    // still return n, since a smaller count would make curl fail the transfer.
    if (colon != std::string::npos && s->result.headers.size() < 100) {
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        s->result.headers[Lower(line.substr(0, colon))] =
            first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return n;
}

void Run(std::shared_ptr<WebRequest::State> s, EasyHandle easy) {
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, errbuf);
    CURLM* multi = s->multi.get();
    CURLcode code = CURLE_OK;
    std::string failure;
    if (curl_multi_add_handle(multi, easy.get()) != CURLM_OK) {
        failure = "could not start the request";
    } else {
        int running = 1;
        // Each poll sleeps at most 200 ms, and curl_multi_wakeup cuts it short, so cancel is
        // noticed promptly.
        while (running && !s->cancel.load()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                failure = "transfer failed";
                break;
            }
            if (running)
                curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        int left = 0;
        // The result must be copied out before the handle is removed, as removal discards its
        // message.
        while (CURLMsg* m = curl_multi_info_read(multi, &left))
            if (m->msg == CURLMSG_DONE)
                code = m->data.result;
        curl_multi_remove_handle(multi, easy.get());
    }
    auto& r = s->result;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &r.responseCode);
    // The order matters: a cancelled transfer can leave code at CURLE_OK with status 0, which
    // would otherwise read "HTTP/1.1 0", and a reply stopped by OnBody appears to curl as a mere
    // write error. A status such as 404 sets error but keeps the body.
    if (s->cancel.load())
        r.error = "aborted";
    else if (!failure.empty())
        r.error = failure;
    else if (s->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "reply larger than " + std::to_string(s->maxBytes) + " bytes";
    else if (code != CURLE_OK)
        r.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    else if (r.responseCode < 200 || r.responseCode >= 300)
        r.error = "HTTP/1.1 " + std::to_string(r.responseCode);
    if (s->tooLarge)
        r.text.clear();
    // curl holds a pointer to errbuf, and easy, being a parameter, would otherwise outlive that
    // local.
    easy.reset();
    auto open = WebRequest::State::End::Open;
    if (!s->end.compare_exchange_strong(open, WebRequest::State::End::Worker))
        return; // a headless poll has already ended it
    if (s->onWorkerDone && !s->cancel.load())
        s->onWorkerDone(r);
    s->done.store(true, std::memory_order_release);
}

} // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)), state_(std::make_shared<State>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Options options) {
    GlobalInit();
    MainThread::Install();
    std::shared_ptr<WebRequest> req(new WebRequest(url));
    State& s = *req->state_;
    s.maxBytes = options.maxReplyBytes;
    s.onWorkerDone = std::move(options.onWorkerDone);

    s.waitSeconds = std::max(0.0, options.headlessWaitSeconds);
    s.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(s.waitSeconds));
    // No worker exists on these paths, so end needs no compare-exchange; the request returned is
    // already done.
    auto fail = [&](std::string why) {
        s.end.store(State::End::Worker);
        s.result.error = std::move(why);
        if (s.onWorkerDone)
            s.onWorkerDone(s.result);
        s.done.store(true, std::memory_order_release);
        return req;
    };
    std::string host = HttpHost(url);
    if (host.empty())
        return fail(url.empty() ? "no URL" : "not an http or https URL: " + url);
    if (!IsLoopback(host) && !Application::IsNetworkReachable())
        return fail("network unreachable");

    EasyHandle easy(curl_easy_init());
    s.multi.reset(curl_multi_init());
    if (!easy || !s.multi)
        return fail("could not create a request");
    // curl would read 0 ms as no transfer limit, so the value is clamped: 0 s becomes 50 ms and
    // 1000 s becomes 600000 ms.
    long timeoutMs = static_cast<long>(std::clamp(options.timeoutSeconds, 0.05, 600.0) * 1000);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L);
    // Without this curl may use signals for timeouts, which does not mix with several threads.
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    // An abandoned name lookup must not hold the worker (and a destructor joining it) until the
    // resolver's own timeout.
    curl_easy_setopt(easy.get(), CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets do not pass through HttpHost, so their schemes are limited here.
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes));
    curl_easy_setopt(easy.get(), CURLOPT_ACCEPT_ENCODING, "");
    std::string agent = "Mindloom/" + Application::Version();
    curl_easy_setopt(easy.get(), CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &s);

    // Started last, once the fields the worker reads are set; easy now belongs to the worker.
    s.worker = std::thread(Run, req->state_, std::move(easy));
    return req;
}

WebRequest::~WebRequest() {
    std::thread& worker = state_->worker;
    if (!worker.joinable())
        return;
    // Without this the join could last until the transfer's own timeout.
    Abort();
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach(); // dropped from its own completion: the state lives on with the worker
    else
        worker.join();
}

bool WebRequest::isDone() const {
    if (!state_->done.load(std::memory_order_acquire) && Application::IsHeadless())
        WaitHeadless();
    return state_->done.load(std::memory_order_acquire);
}

void WebRequest::WaitHeadless() const {
    // Headless runs advance time by a fixed step at full speed: a reply must land on the same
    // frame whatever the machine's load, so the poll waits for it, but never past the bound.
    State& s = *state_;
    while (!s.done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < s.deadline &&
           !Application::StopSignal())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto open = State::End::Open;
    if (s.done.load(std::memory_order_acquire) || !s.end.compare_exchange_strong(open, State::End::GaveUp)) {
        // The worker is ending it: its outcome is a moment away.
        while (!s.done.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    char why[64];
    std::snprintf(why, sizeof why, "no reply within %g s", s.waitSeconds);
    s.gaveUp.error = why;
    // Raised only after end is claimed: a worker that saw cancel earlier could win the claim and
    // report "aborted" instead.
    s.cancel.store(true);
    if (s.multi)
        curl_multi_wakeup(s.multi.get());
    if (s.onWorkerDone)
        s.onWorkerDone(s.gaveUp);
    s.done.store(true, std::memory_order_release);
}

const WebRequest::Result& WebRequest::Done() const {
    // Static, so the accessors can return references into it; its empty error does not mean
    // success until isDone is true.
    static const Result kPending;
    if (!isDone())
        return kPending;
    return state_->end.load() == State::End::GaveUp ? state_->gaveUp : state_->result;
}

void WebRequest::Abort() {
    // The flag itself, not isDone(): stopping must never wait for the reply.
    if (state_->done.load(std::memory_order_acquire))
        return;
    // done stays false until the worker reaches the end of Run, so "aborted" shows up at a later
    // poll.
    state_->cancel.store(true);
    if (state_->multi)
        curl_multi_wakeup(state_->multi.get());
}

} // namespace eng
