#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpUrl.h"
#include "engine/net/MainThread.h"
#include "engine/net/WebRequest.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {

namespace {

void ParseHeaders(const std::string& raw, std::map<std::string, std::string>& out) {
    size_t pos = 0;
    while (pos < raw.size() && out.size() < 100) {
        size_t end = raw.find('\n', pos);
        std::string line = raw.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? raw.size() : end + 1;
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        out[HttpUrl::Lower(line.substr(0, colon))] =
            first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
}

} // namespace

/// Everything here runs on the browser's main thread: the fetch calls back between frames.
struct WebRequest::State {
    emscripten_fetch_t* fetch = nullptr; ///< open while the transfer runs
    bool done = false;
    bool aborted = false;
    double deadline = 0; ///< headless polls give up after this (ms on the page's clock)
    double waitSeconds = 0;
    std::size_t maxBytes = 0;
    WebRequest::Result result;
    std::function<void(const Result&)> onWorkerDone;

    void End() {
        if (onWorkerDone && !aborted)
            onWorkerDone(result);
        done = true;
    }
};

namespace {

/// Frees a fetch at the start of the next frame: the browser's request may still write to it after
/// the callback that ended it returns.
void CloseLater(emscripten_fetch_t* fetch) {
    fetch->userData = nullptr;
    MainThread::Post([fetch] { emscripten_fetch_close(fetch); });
}

/// Gives up a fetch still under way: it runs on to its end and is freed then. Closing it now would
/// free it while the browser's request, stopped or not, still writes its state into it.
void Abandon(emscripten_fetch_t* fetch) {
    fetch->userData = nullptr;
}

void Finished(emscripten_fetch_t* fetch) {
    auto* s = static_cast<WebRequest::State*>(fetch->userData);
    if (!s || s->fetch != fetch) {
        CloseLater(fetch); // given up: the request has already ended
        return;
    }
    s->fetch = nullptr;
    if (!s->done) {
        auto& r = s->result;
        r.responseCode = fetch->status;
        if (fetch->numBytes > s->maxBytes) {
            r.error = "reply larger than " + std::to_string(s->maxBytes) + " bytes";
        } else {
            if (fetch->data && fetch->numBytes > 0)
                r.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            if (size_t n = emscripten_fetch_get_response_headers_length(fetch)) {
                std::vector<char> raw(n + 1, '\0');
                emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
                ParseHeaders(raw.data(), r.headers);
            }
            if (r.responseCode == 0)
                r.error = "could not connect"; // the browser tells a page no more than that
            else if (r.responseCode < 200 || r.responseCode >= 300)
                r.error = "HTTP/1.1 " + std::to_string(r.responseCode);
        }
        s->End();
    }
    CloseLater(fetch);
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
    s.deadline = emscripten_get_now() + s.waitSeconds * 1000.0;
    auto fail = [&](std::string why) {
        s.result.error = std::move(why);
        s.End();
        return req;
    };
    std::string host = HttpUrl::Host(url);
    if (host.empty())
        return fail(url.empty() ? "no URL" : "not an http or https URL: " + url);
    if (!HttpUrl::IsLoopback(host) && !Application::IsNetworkReachable())
        return fail("network unreachable");

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Straight to the network: a look in the fetch cache first would start the transfer later,
    // from a request that may have been dropped by then.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(options.timeoutSeconds, 0.05, 600.0) * 1000);
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    attr.userData = &s;
    s.fetch = emscripten_fetch(&attr, url.c_str());
    if (!s.fetch)
        return fail("could not start the request");
    return req;
}

WebRequest::~WebRequest() {
    Abort();
}

bool WebRequest::isDone() const {
    if (!state_->done && Application::IsHeadless())
        WaitHeadless();
    return state_->done;
}

void WebRequest::WaitHeadless() const {
    // A page cannot wait for a reply inside a frame; past the bound the request ends as failed,
    // as it would on the desktop.
    State& s = *state_;
    if (s.done || emscripten_get_now() < s.deadline)
        return;
    char why[64];
    std::snprintf(why, sizeof why, "no reply within %g s", s.waitSeconds);
    if (emscripten_fetch_t* f = s.fetch) {
        s.fetch = nullptr;
        Abandon(f);
    }
    s.result = Result{};
    s.result.error = why;
    s.End();
}

const WebRequest::Result& WebRequest::Done() const {
    static const Result kPending;
    if (!isDone())
        return kPending;
    return state_->result;
}

void WebRequest::Abort() {
    State& s = *state_;
    if (s.done)
        return;
    s.aborted = true;
    if (emscripten_fetch_t* f = s.fetch) {
        s.fetch = nullptr;
        Abandon(f);
    }
    s.result = Result{};
    s.result.error = "aborted";
    s.done = true;
}

} // namespace eng
