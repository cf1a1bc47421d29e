/*
 * Blocks inside Run until a step returns false, then returns what `end` gives.
 */
#include "engine/platform/FrameLoop.h"

namespace eng {

int FrameLoop::Run(std::function<bool()> step, std::function<int()> end) {
    while (step()) {
    }
    return end();
}

bool FrameLoop::PacedByHost() {
    return false;
}

} // namespace eng
