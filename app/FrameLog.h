#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Timings of a run for tools/perf, kept in memory and written at exit when the environment names a
/// file (MINDLOOM_PERF_LOG). Clock: steady (CLOCK_MONOTONIC), shared with the process that started
/// us, so start-up is measured from outside the program.
class FrameLog {
public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool Enabled() const { return !file_.empty(); }
    static int64_t Now();
    /// The display (window and renderer, or the offscreen canvas) is ready.
    void Display(int64_t when);
    /// The home screen became interactive at the end of the frame that ended at `when`.
    void Home(int64_t when);
    /// One frame's work (scenario step, engine step, drawing and present; not the pacing sleep).
    /// `level` is the level started in this frame, or 0.
    void Frame(int64_t work, int level);

private:
    struct Entry {
        int64_t work;
        int level;
        long rssKb; ///< only on frames that start a level
    };
    std::string file_;
    int64_t started_ = Now(); ///< the program's own code began (made once its options are read)
    int64_t display_ = 0;
    int64_t home_ = 0;
    std::vector<Entry> frames_;
};
