// A loopback web service for a scenario, so the game never needs the outside world:
//
//   scenario_server clock   answers every GET with the current time as a world-time reply
//   scenario_server silent  accepts every request and never answers (a service that hangs)
//
// It prints its port on the first line of stdout and serves until it is killed or stdin closes.

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>

namespace {
std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld+00:00", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<long long>(us));
    return buf;
}
} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "clock" && mode != "silent") {
        std::fprintf(stderr, "usage: scenario_server clock|silent\n");
        return 2;
    }
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        if (mode == "silent") {
            while (server.is_running())
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;
        }
        res.set_content("{\"datetime\": \"" + UtcNow() + "\"}", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "scenario_server: no loopback port\n");
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    std::thread stdinWatch([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        server.stop();
    });
    stdinWatch.detach();
    server.listen_after_bind();
    return 0;
}
