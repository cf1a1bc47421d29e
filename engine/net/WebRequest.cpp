#include "engine/net/WebRequest.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpUrl.h"
#include "engine/net/MainThread.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace eng {

namespace {

const CurlLibrary& Curl() {
    return *CurlLibrary::Get(); // only reached once a request has opened it
}

struct EasyDeleter {
    void operator()(CURL* h) const { Curl().easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { Curl().multi_cleanup(h); }
};
struct UrlDeleter {
    void operator()(CURLU* h) const { Curl().url_cleanup(h); }
};
struct CurlText {
    void operator()(char* p) const { Curl().free(p); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

/// The URL's host by libcurl, empty when it is not an http or https URL.
std::string CurlHost(const std::string& url) {
    const CurlLibrary& curl = Curl();
    std::unique_ptr<CURLU, UrlDeleter> u(curl.url());
    if (!u || curl.url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    char* raw = nullptr;
    if (curl.url_get(u.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK)
        return {};
    std::unique_ptr<char, CurlText> scheme(raw);
    std::string s = HttpUrl::Lower(scheme.get());
    if (s != "http" && s != "https")
        return {};
    raw = nullptr;
    if (curl.url_get(u.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK)
        return {};
    std::unique_ptr<char, CurlText> host(raw);
    return HttpUrl::Lower(host.get());
}

} // namespace

struct WebRequest::State {
    /// Who ends the request: the worker with its outcome, or a headless poll that gave up.
    enum class End { Open, Worker, GaveUp };
    std::atomic<End> end{End::Open};
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point deadline; ///< headless polls wait until here
    double waitSeconds = 0;
    WebRequest::Result gaveUp;
    WebRequest::Result result;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::mutex multiLock; ///< guards `multi`: the worker makes it, the main thread wakes it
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
    if (colon != std::string::npos && s->result.headers.size() < 100) {
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        s->result.headers[HttpUrl::Lower(line.substr(0, colon))] =
            first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return n;
}

/// Runs the transfer to its end; sets the result's error when it fails.
void Transfer(WebRequest::State& s, const CurlLibrary& curl, CURL* easy, const std::string& url,
              long timeoutMs) {
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An abandoned name lookup must not hold the worker (and a destructor joining it) until the
    // resolver's own timeout.
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes));
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    std::string agent = "Mindloom/" + Application::Version();
    curl.easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &s);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &s);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);

    CURLM* multi = s.multi.get();
    CURLcode code = CURLE_OK;
    std::string failure;
    if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
        failure = "could not start the request";
    } else {
        int running = 1;
        while (running && !s.cancel.load()) {
            if (curl.multi_perform(multi, &running) != CURLM_OK) {
                failure = "transfer failed";
                break;
            }
            if (running)
                curl.multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        int left = 0;
        while (CURLMsg* m = curl.multi_info_read(multi, &left))
            if (m->msg == CURLMSG_DONE)
                code = m->data.result;
        curl.multi_remove_handle(multi, easy);
    }
    auto& r = s.result;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
    if (!failure.empty())
        r.error = failure;
    else if (s.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "reply larger than " + std::to_string(s.maxBytes) + " bytes";
    else if (code != CURLE_OK)
        r.error = errbuf[0] ? std::string(errbuf) : std::string(curl.easy_strerror(code));
    else if (r.responseCode < 200 || r.responseCode >= 300)
        r.error = "HTTP/1.1 " + std::to_string(r.responseCode);
    if (s.tooLarge)
        r.text.clear();
}

/// The worker: opens libcurl on the first request of the run, checks the URL with libcurl's own
/// parser, then runs the transfer.
void Run(std::shared_ptr<WebRequest::State> s, std::string url, std::string host, long timeoutMs) {
    auto& r = s->result;
    const CurlLibrary* curl = CurlLibrary::Get();
    EasyHandle easy;
    if (!curl) {
        r.error = "libcurl cannot be used: " + CurlLibrary::Error();
    } else if (CurlHost(url) != host) {
        r.error = "not an http or https URL: " + url;
    } else {
        easy.reset(curl->easy_init());
        MultiHandle multi(curl->multi_init());
        if (!easy || !multi) {
            r.error = "could not create a request";
        } else {
            {
                std::lock_guard<std::mutex> lock(s->multiLock);
                s->multi = std::move(multi);
            }
            Transfer(*s, *curl, easy.get(), url, timeoutMs);
        }
    }
    if (s->cancel.load())
        r.error = "aborted";
    easy.reset();
    auto open = WebRequest::State::End::Open;
    if (!s->end.compare_exchange_strong(open, WebRequest::State::End::Worker))
        return; // a headless poll has already ended it
    if (s->onWorkerDone && !s->cancel.load())
        s->onWorkerDone(r);
    s->done.store(true, std::memory_order_release);
}

/// Wakes the worker's wait so it sees a cancel at once; before the transfer starts there is
/// nothing to wake, and the worker checks the flag first thing.
void Wake(WebRequest::State& s) {
    std::lock_guard<std::mutex> lock(s.multiLock);
    if (s.multi)
        Curl().multi_wakeup(s.multi.get());
}

} // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)), state_(std::make_shared<State>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Options options) {
    MainThread::Install();
    std::shared_ptr<WebRequest> req(new WebRequest(url));
    State& s = *req->state_;
    s.maxBytes = options.maxReplyBytes;
    s.onWorkerDone = std::move(options.onWorkerDone);

    s.waitSeconds = std::max(0.0, options.headlessWaitSeconds);
    s.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(s.waitSeconds));
    auto fail = [&](std::string why) {
        s.end.store(State::End::Worker);
        s.result.error = std::move(why);
        if (s.onWorkerDone)
            s.onWorkerDone(s.result);
        s.done.store(true, std::memory_order_release);
        return req;
    };
    // Judged here without libcurl, so a refusal comes at once; the worker checks again with it.
    std::string host = HttpUrl::Host(url);
    if (host.empty())
        return fail(url.empty() ? "no URL" : "not an http or https URL: " + url);
    if (!HttpUrl::IsLoopback(host) && !Application::IsNetworkReachable())
        return fail("network unreachable");

    long timeoutMs = static_cast<long>(std::clamp(options.timeoutSeconds, 0.05, 600.0) * 1000);
    s.worker = std::thread(Run, req->state_, url, std::move(host), timeoutMs);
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
    s.cancel.store(true);
    Wake(s);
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
    state_->cancel.store(true);
    Wake(*state_);
}

} // namespace eng
