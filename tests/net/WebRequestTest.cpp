/*
 * Runs WebRequest::Get against a LocalServer that belongs to the fixture, so each test registers
 * its own routes. A test starts a request, polls isDone through WaitDone, and then reads the text,
 * error and response code. The onWorkerDone callback is the second way a result comes out, and it
 * runs on the worker's side. The offline and headless switches are static state on Application, so
 * they are shared by the tests and reset after each one.
 */
#include "engine/net/WebRequest.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/net/MainThread.h"
#include "tests/net/LocalServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace eng;

namespace {

/// Polls like the frame loop does, up to `seconds` of real time.
bool WaitDone(const WebRequest& r, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.isDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked again after the loop, so a request that ends during the last sleep still counts as
    // done.
    return r.isDone();
}

class WebRequestTest : public ::testing::Test {
protected:
    // Runs even when a failed ASSERT leaves the test early, so neither switch leaks into the next
    // test.
    void TearDown() override {
        Application::SetOffline(false);
        Application::SetHeadless(false);
    }
    LocalServer server;
};

TEST_F(WebRequestTest, GoodReplyIsReadAfterDone) {
    server.Json("/time", R"({"datetime": "x"})");
    auto r = WebRequest::Get(server.Url("/time"));
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), R"({"datetime": "x"})");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->result().headers.at("content-type"), "application/json");
}

TEST_F(WebRequestTest, FailuresEndWithAnErrorText) {
    server.Json("/missing", "nope", 404);
    server.Slow("/slow", 30);
    server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3000, 'x'), "text/plain");
    });
    server.server.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
        // A chunked reply announces no length, so the limit can only be noticed while bytes
        // arrive: of five 1000-byte parts, the third passes 2048.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            std::string part(1000, 'y');
            for (int i = 0; i < 5; ++i)
                sink.write(part.data(), part.size());
            sink.done();
            return true;
        });
    });
    server.server.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    struct Case {
        const char* name;
        std::string url;
        // Matched as a substring; "onnect" fits both "Connect" and "connect".
        std::string errorHas;
        // 0 when no HTTP status arrived. An oversized reply keeps its 200 and the refused redirect
        // its own 302.
        long code;
    } cases[] = {
        {"http status", server.Url("/missing"), "404", 404},
        {"past the timeout", server.Url("/slow"), "timed out", 0},
        {"reply too large", server.Url("/big"), "larger than", 200},
        {"chunked reply too large", server.Url("/bigchunked"), "larger than", 200},
        {"no server", DeadUrl("/time"), "onnect", 0},
        {"redirect off the web", server.Url("/tofile"), "file", 302},
        {"not http", "file:///etc/hostname", "not an http", 0},
        {"other scheme", "ftp://127.0.0.1/x", "not an http", 0},
        {"no url", "", "no URL", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest::Options o;
        // Far below WaitDone's 10 seconds, so the slow row ends by the request's own timeout.
        o.timeoutSeconds = 0.3;
        o.maxReplyBytes = 2048;
        auto r = WebRequest::Get(c.url, o);
        ASSERT_TRUE(WaitDone(*r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
        EXPECT_EQ(r->responseCode(), c.code);
        if (c.errorHas == "larger than") {
            EXPECT_TRUE(r->text().empty());
        }
    }
}

TEST_F(WebRequestTest, NothingIsReadableBeforeDone) {
    server.Slow("/slow", 30, "late");
    auto r = WebRequest::Get(server.Url("/slow"));
    EXPECT_FALSE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_TRUE(r->text().empty());
    r->Abort();
    ASSERT_TRUE(WaitDone(*r, 2));
    EXPECT_EQ(r->error(), "aborted");
}

TEST_F(WebRequestTest, DroppingARunningRequestStopsIt) {
    server.Slow("/slow", 30);
    std::atomic<bool> ran{false};
    WebRequest::Options o;
    o.timeoutSeconds = 60;
    // Writes to a local by reference, so the request must be gone before `ran` is.
    o.onWorkerDone = [&](const WebRequest::Result&) { ran = true; };
    auto r = WebRequest::Get(server.Url("/slow"), o);
    // Gives the worker time to start, so the reset meets a transfer under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    r.reset(); // returns long before the reply or the timeout
    EXPECT_FALSE(ran);
}

TEST_F(WebRequestTest, OfflineAsksOnlyLoopbackHosts) {
    server.Json("/time", "{}");
    // In a URL, text before @ is user info and text after # is a fragment, so the host in each
    // address below is example.com.
    Application::SetOffline(true);
    // Far hosts dressed up as loopback ones are still far.
    for (const char* url :
         {"http://example.com/", "HTTPS://Example.com:443/x", "http://127.0.0.1@example.com/",
          "http://localhost:80@example.com/", "http://example.com#@127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto far = WebRequest::Get(url);
        EXPECT_TRUE(far->isDone()); // refused at once, no worker
        EXPECT_EQ(far->error(), "network unreachable");
    }
    auto near = WebRequest::Get(server.Url("/time"));
    ASSERT_TRUE(WaitDone(*near));
    EXPECT_TRUE(near->succeeded()) << near->error();
}

TEST_F(WebRequestTest, HeadlessPollsSeeAQuickReplyAtOnceAndGiveUpOnASilentServer) {
    server.Json("/time", "T");
    server.Slow("/silent", 30);
    Application::SetHeadless(true);
    struct Case {
        const char* name;
        std::string path;
        bool ok;
    } cases[] = {{"answered", "/time", true}, {"never answered", "/silent", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> told{0};
        std::string toldError;
        WebRequest::Options o;
        o.timeoutSeconds = 60;
        // The silent case can only end by this 0.2 s bound, since the timeout is 60 s; for the
        // answered case 10 s is just a ceiling.
        o.headlessWaitSeconds = c.ok ? 10 : 0.2;
        o.onWorkerDone = [&](const WebRequest::Result& r) {
            // Stored before the atomic count goes up, so a thread that sees told at 1 also sees
            // the text.
            toldError = r.error;
            ++told;
        };
        auto r = WebRequest::Get(server.Url(c.path), o);
        // The first poll decides: the reply, or the failure once the bound has passed.
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->succeeded(), c.ok) << r->error();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(toldError, r->error());
        if (c.ok)
            EXPECT_EQ(r->text(), "T");
        else
            EXPECT_EQ(r->error(), "no reply within 0.2 s");
        r.reset(); // the abandoned transfer stops without waiting for the server
        EXPECT_EQ(told, 1);
    }
}

TEST_F(WebRequestTest, WorkerCompletionRunsOffTheMainThreadAndMainThreadPostsRunInOrder) {
    server.Json("/a", "A");
    MainThread::Install();
    // Clears posts left by earlier tests, so the Step below runs only this test's.
    MainThread::Drain();
    std::vector<std::string> seen;
    // Starts true, so the later check for false also proves that the callback ran.
    std::atomic<bool> onMain{true};
    WebRequest::Options o;
    o.onWorkerDone = [&](const WebRequest::Result& res) {
        onMain = MainThread::IsMainThread();
        // Copies the text because the post runs after the callback has returned; `seen` is held by
        // reference and must live until Step.
        MainThread::Post([&seen, t = res.text] { seen.push_back(t + "1"); });
        MainThread::Post([&seen, t = res.text] { seen.push_back(t + "2"); });
    };
    auto r = WebRequest::Get(server.Url("/a"), o);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(seen.empty()); // nothing runs on the worker's side
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2"}));
}

} // namespace
