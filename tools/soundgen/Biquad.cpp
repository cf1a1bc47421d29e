/*
 * Set turns a filter kind, frequency and q into coefficients, and Process applies them to one
 * sample; the remembered samples survive a Set, so sweeps run on without a restart.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>

void Biquad::Set(Kind kind, float freq, float q, float rate) {
    // At a rate of 22050 the ceiling is 9922.5 Hz, just below half the rate.
    freq = std::clamp(freq, 10.0f, rate * 0.45f);
    float w = 2.0f * float(M_PI) * freq / rate;
    float cs = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    float a0 = 1 + alpha;
    switch (kind) {
    case Kind::LowPass:
        b0_ = (1 - cs) / 2, b1_ = 1 - cs, b2_ = (1 - cs) / 2;
        break;
    case Kind::HighPass:
        b0_ = (1 + cs) / 2, b1_ = -(1 + cs), b2_ = (1 + cs) / 2;
        break;
    case Kind::BandPass:
        b0_ = alpha, b1_ = 0, b2_ = -alpha;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * cs / a0;
    a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones are overwritten.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}
