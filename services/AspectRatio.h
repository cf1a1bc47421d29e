#pragma once

/// The screen's shape as the fitting components compare it: height / width in single precision,
/// rounded to 2 decimals (half to even) in double precision, back to single precision.
/// 1920 x 1080 gives 1.78.
class AspectRatio {
public:
    static float Of(int widthPixels, int heightPixels);
    /// Of the game view now.
    static float Current();
};
