#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

/// A real HTTP server on a free loopback port for the length of a test. Slow handlers wait on
/// Hold() and are let go when the server stops, so a test never waits for them.
class LocalServer {
public:
    LocalServer() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) {
            server.stop();
            thread_.join();
        }
    }
    /// Blocks a handler for `seconds` or until the server stops.
    void Hold(double seconds) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return released_; });
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    /// Serves `body` as JSON at `path`.
    void Json(const std::string& path, std::string body, int status = 200) {
        server.Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    /// Answers `path` only after `seconds`.
    void Slow(const std::string& path, double seconds, std::string body = "{}") {
        server.Get(path, [this, seconds, body](const httplib::Request&, httplib::Response& res) {
            Hold(seconds);
            res.set_content(body, "application/json");
        });
    }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

/// A loopback URL on which nothing listens.
inline std::string DeadUrl(const std::string& path = "/") {
    LocalServer s;
    std::string url = s.Url(path);
    s.Stop();
    return url;
}
