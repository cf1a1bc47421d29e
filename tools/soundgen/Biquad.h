#pragma once

/// Second-order filter (RBJ cookbook). Coefficients may be changed every sample for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    void Set(Kind kind, float freq, float q, float rate);
    float Process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
