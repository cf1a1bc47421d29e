/*
 * Keeps start-up moments as absolute clock readings and frame work as durations, both in
 * nanoseconds, and the destructor turns them into text lines. With no file name set, frames are
 * dropped and nothing is written.
 */
#include "app/FrameLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0, resident = 0;
    int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    // statm counts pages, so with 4096-byte pages 2500 resident pages give 2500 * 4 = 10000 kB.
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
} // namespace

FrameLog::FrameLog() {
    if (const char* f = std::getenv("MINDLOOM_PERF_LOG"))
        file_ = f;
    // Room for 65536 frames, about 18 minutes at 60 a second, before growth copies entries
    // mid-run.
    if (Enabled())
        frames_.reserve(1 << 16);
}

FrameLog::~FrameLog() {
    if (!Enabled())
        return;
    std::FILE* f = std::fopen(file_.c_str(), "w");
    if (!f)
        return;
    std::fprintf(f, "main %lld\n", static_cast<long long>(started_));
    std::fprintf(f, "display %lld\n", static_cast<long long>(display_));
    std::fprintf(f, "home %lld\n", static_cast<long long>(home_));
    for (const Entry& e : frames_) {
        if (e.level)
            std::fprintf(f, "level %d %lld %ld\n", e.level, static_cast<long long>(e.work), e.rssKb);
        else
            std::fprintf(f, "frame %lld\n", static_cast<long long>(e.work));
    }
    std::fclose(f);
}

int64_t FrameLog::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameLog::Display(int64_t when) {
    if (!display_)
        display_ = when;
}

void FrameLog::Home(int64_t when) {
    // Called on every frame that ends at home; zero means unset, so the first moment stays.
    if (!home_)
        home_ = when;
}

void FrameLog::Frame(int64_t work, int level) {
    if (Enabled())
        frames_.push_back({work, level, level ? ResidentKb() : 0});
}
