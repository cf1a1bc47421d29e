#pragma once

#include "engine/core/Math.h"

namespace eng {

/// Where the portrait game view sits inside the output (window or offscreen surface), in output
/// pixels. Output coordinates have their origin top-left with y down, as the OS reports them; game
/// coordinates have their origin at the view's bottom-left with y up.
struct GameView {
    int outputWidth = 0, outputHeight = 0; ///< whole output, pixels
    int x = 0, y = 0;                      ///< top-left corner of the view inside the output
    int width = 0, height = 0;             ///< view size, pixels

    /// Outputs wider than 9:16 get the view pillarboxed to 9:16 and centred; outputs taller than
    /// 9:21 get it letterboxed to 9:21 and centred; the shapes between use all of it.
    static GameView Fit(int outputWidth, int outputHeight);

    /// Output pixel (top-left origin) to game-view pixel (bottom-left origin, y up).
    Vec2 OutputToGame(Vec2 output) const { return {output.x - float(x), float(y + height) - output.y}; }
    /// Game-view pixel to output pixel.
    Vec2 GameToOutput(Vec2 game) const { return {game.x + float(x), float(y + height) - game.y}; }
    bool Contains(Vec2 game) const {
        return game.x >= 0 && game.y >= 0 && game.x < float(width) && game.y < float(height);
    }
    constexpr bool operator==(const GameView&) const = default;
};

} // namespace eng
