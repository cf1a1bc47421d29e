#include "engine/platform/FrameLoop.h"

#include <emscripten.h>

namespace eng {

namespace {
struct Loop {
    std::function<bool()> step;
    std::function<int()> end;
    bool presented = false;
};
Loop& Current() {
    static Loop loop;
    return loop;
}

void Tick() {
    Loop& loop = Current();
    bool more = loop.step();
    if (!loop.presented) {
        // The frame just drawn reaches the screen when we hand control back.
        loop.presented = true;
        EM_ASM({
            if (Module["onFirstFrame"])
                Module["onFirstFrame"]();
        });
    }
    if (more)
        return;
    emscripten_cancel_main_loop();
    int status = loop.end ? loop.end() : 0;
    loop = Loop{};
    // The page shows the outcome once what was saved has reached the browser's storage.
    EM_ASM(
        {
            if (Module["onProgramEnd"])
                Module["onProgramEnd"]($0);
        },
        status);
}
} // namespace

int FrameLoop::Run(std::function<bool()> step, std::function<int()> end) {
    Current() = Loop{std::move(step), std::move(end)};
    EM_ASM({ Module["programLooping"] = true; });
    // A fixed rate runs from timers, which a headless browser's virtual clock also advances;
    // animation frames would stop there after the first few.
    emscripten_set_main_loop(Tick, 60, 0);
    return kStillRunning;
}

bool FrameLoop::PacedByHost() {
    return true;
}

} // namespace eng
