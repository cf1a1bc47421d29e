#include "engine/platform/GameView.h"

#include <cmath>

namespace eng {

GameView GameView::Fit(int outputWidth, int outputHeight) {
    GameView v;
    v.outputWidth = outputWidth > 0 ? outputWidth : 1;
    v.outputHeight = outputHeight > 0 ? outputHeight : 1;
    v.width = v.outputWidth;
    v.height = v.outputHeight;
    // Integer comparison of w/h > 9/16, so exact 9:16 outputs are never trimmed by rounding.
    if (int64_t(v.outputWidth) * 16 > int64_t(v.outputHeight) * 9) {
        v.width = int(std::lround(double(v.outputHeight) * 9.0 / 16.0));
        if (v.width < 1)
            v.width = 1;
        v.x = (v.outputWidth - v.width) / 2;
    } else if (int64_t(v.outputHeight) * 9 > int64_t(v.outputWidth) * 21) {
        // Taller than 21:9 the scene would shrink to a strip: letterboxed to 21:9, centred.
        v.height = int(std::lround(double(v.outputWidth) * 21.0 / 9.0));
        if (v.height < 1)
            v.height = 1;
        v.y = (v.outputHeight - v.height) / 2;
    }
    return v;
}

} // namespace eng
