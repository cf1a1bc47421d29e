/*
 * Builds mono audio offline in one fixed-length float buffer and saves it as 16-bit WAV. The
 * generators add into that buffer, so sounds placed at overlapping times mix, and anything past
 * its end is dropped. Reverb, levelling, fades and cropping then rewrite the whole buffer in
 * place, so their order matters: Reverb after Level, for instance, changes the level again.
 * Noise-based sounds draw from one shared random state, so adding or moving such a call changes
 * the noise in those after it.
 */
#include "tools/soundgen/Synth.h"

#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double Envelope(const Env& e, double t, double dur) {
    if (t < 0 || t >= dur)
        return 0;
    double a = e.attack > 0 ? std::min(1.0, t / e.attack) : 1.0;
    double d = e.decay > 0 ? std::exp(-std::max(0.0, t - e.attack) / e.decay) : 1.0;
    double r = e.release > 0 ? std::min(1.0, (dur - t) / e.release) : 1.0;
    return a * d * r;
}

// Harmonic sum of one band-limited cycle at `phase` (radians).
double WaveSample(Synth::Wave wave, double phase, double freq, int rate) {
    if (wave == Synth::Wave::Sine)
        return std::sin(phase);
    // Highest harmonic kept below 0.45 of the sample rate, to avoid aliasing. At 44100 Hz and freq
    // 5000 this is 19845 / 5000, cut to 3, so Square sums only k = 1 and 3.
    int limit = std::max(1, int(rate * 0.45 / std::max(freq, 1.0)));
    double sum = 0;
    switch (wave) {
    case Synth::Wave::Triangle:
        for (int k = 1; k <= std::min(limit, 9); k += 2)
            sum += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * phase) / (k * k);
        return sum * 0.81;
    case Synth::Wave::Square:
        for (int k = 1; k <= std::min(limit, 11); k += 2)
            sum += std::sin(k * phase) / k;
        return sum * 0.8;
    case Synth::Wave::Saw:
        for (int k = 1; k <= std::min(limit, 14); ++k)
            sum += std::sin(k * phase) / k;
        return sum * 0.55;
    case Synth::Wave::Sine:
        break;
    }
    return std::sin(phase);
}

} // namespace

// The zero in rng_ is only a placeholder: xorshift never leaves zero, so Seed must run before the
// first Random call.
Synth::Synth(double seconds, int rate, uint32_t seed)
    : rate_(rate), rng_(0), samples_(size_t(std::lround(seconds * rate)), 0.0f) {
    Seed(seed);
}

double Synth::Random() {
    // xorshift64*: fixed across compilers, unlike the standard distributions.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 53 bits fill a double's mantissa exactly, giving a value from 0 up to but not
    // including 1.
    return double((rng_ * 2685821657736338717ull) >> 11) / double(1ull << 53);
}

void Synth::Seed(uint32_t seed) {
    rng_ = 0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0x100000001B3ull + 1);
}

// Rounds seconds to the nearest sample and turns negative times into 0. It serves for positions
// and lengths alike.
size_t Synth::Index(double t) const {
    return size_t(std::max(0.0, std::round(t * rate_)));
}

void Synth::Tone(double start, double dur, const Curve& freq, float amp, Wave wave, Env env) {
    size_t s0 = Index(start), n = Index(dur);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = double(i) / rate_;
        double f = freq(t);
        samples_[s0 + i] += float(amp * Envelope(env, t, dur) * WaveSample(wave, phase, f, rate_));
        // Summing phase step by step, rather than using f * t, keeps the wave continuous while the
        // pitch glides. Wrapping at 64 whole cycles keeps integer harmonics continuous too.
        phase = std::fmod(phase + kTwoPi * f / rate_, kTwoPi * 64);
    }
}

void Synth::Tone(double start, double dur, double freq, float amp, Wave wave, Env env) {
    Tone(
        start, dur, [freq](double) { return freq; }, amp, wave, env);
}

void Synth::Bell(double start, double freq, float amp, double decay) {
    struct Partial {
        double ratio, gain, decayScale;
    };
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {2.76, 0.35, 0.45}, {5.4, 0.18, 0.25}, {8.93, 0.08, 0.15}};
    for (const Partial& p : kPartials) {
        double f = freq * p.ratio;
        // The sine path in WaveSample has no harmonic limit, so partials that are too high are
        // dropped here. At 44100 Hz, a 3000 Hz bell loses its 8.93 partial (26790 Hz) but keeps
        // 5.4 (16200 Hz).
        if (f > rate_ * 0.45)
            continue;
        double d = decay * p.decayScale;
        // Five decay constants bring the partial down to about 0.7% before the short release
        // closes it.
        Tone(start, d * 5, f, float(amp * p.gain), Wave::Sine, Env{0.002, d, 0.02});
    }
}

void Synth::Pluck(double start, double freq, float amp, double dur) {
    // The delay line holds one cycle, so pitch is rounded to whole samples: 440 Hz at 44100 gives
    // 100 samples, which sounds at 441 Hz.
    size_t period = std::max<size_t>(2, size_t(std::lround(rate_ / freq)));
    std::vector<float> line(period);
    for (float& v : line)
        v = float(Random() * 2 - 1);
    // Smoothing the excitation gives a round, felt-like attack instead of a bright click.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 1; i < period; ++i)
            line[i] = 0.5f * (line[i] + line[i - 1]);
    size_t s0 = Index(start), n = Index(dur);
    float prev = 0;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        size_t k = i % period;
        float out = line[k];
        // Averaging with the previous sample damps the highs, like a real string.
        line[k] = 0.996f * 0.5f * (out + prev);
        prev = out;
        double t = double(i) / rate_;
        // Decay is 0 here because the string loop already fades the sound; the envelope only
        // softens the two ends.
        samples_[s0 + i] += float(amp * out * Envelope(Env{0.001, 0, 0.03}, t, dur));
    }
}

// Layers a long fundamental with overtones at 4 and 10 times its pitch that die much sooner. With
// decay 0.5 their time constants are 0.06 and 0.015 seconds.
void Synth::Mallet(double start, double freq, float amp, double decay) {
    Tone(start, decay * 5, freq, amp, Wave::Sine, Env{0.002, decay, 0.02});
    Tone(start, decay, freq * 4.0, amp * 0.25f, Wave::Sine, Env{0.001, decay * 0.12, 0.01});
    Tone(start, decay * 2, freq * 10.0, amp * 0.05f, Wave::Sine, Env{0.0005, decay * 0.03, 0.01});
}

void Synth::Noise(double start, double dur, float amp, Env env, Filter filter, const Curve& freq, float q) {
    Biquad bq;
    auto kind = filter == Filter::LowPass    ? Biquad::Kind::LowPass
                : filter == Filter::HighPass ? Biquad::Kind::HighPass
                                             : Biquad::Kind::BandPass;
    size_t s0 = Index(start), n = Index(dur);
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = double(i) / rate_;
        // Filter settings follow the curve once per 16 samples to save work. Index 0 qualifies, so
        // the filter is set before its first sample.
        if (i % 16 == 0)
            bq.Set(kind, float(freq(t)), q, float(rate_));
        float x = float(Random() * 2 - 1);
        samples_[s0 + i] += float(amp * Envelope(env, t, dur) * bq.Process(x));
    }
}

void Synth::Voice(double start, double dur, const Curve& pitch, const Curve& f1, const Curve& f2, float amp,
                  Env env, float breath) {
    size_t s0 = Index(start), n = Index(dur);
    double phase = 0;
    Biquad air;
    for (size_t i = 0; i < n && s0 + i < samples_.size(); ++i) {
        double t = double(i) / rate_;
        double f0 = pitch(t), a = f1(t), b = f2(t);
        double sum = 0;
        // Stops at 40 harmonics or 0.45 of the sample rate, whichever comes first; a 200 Hz pitch
        // reaches 8000 Hz.
        for (int k = 1; k * f0 < rate_ * 0.45 && k <= 40; ++k) {
            double f = k * f0;
            // Two resonances shape the vowel; a gentle tilt keeps the buzz from getting harsh.
            double w = std::exp(-std::pow((f - a) / (a * 0.28), 2)) +
                       0.6 * std::exp(-std::pow((f - b) / (b * 0.18), 2));
            // The 0.02 floor keeps harmonics far from both resonances faintly present. The
            // resonance widths scale with a and b, so both curves must stay above zero.
            sum += (w + 0.02) / std::sqrt(double(k)) * std::sin(k * phase);
        }
        if (i % 16 == 0)
            air.Set(Biquad::Kind::BandPass, float(b), 1.5f, float(rate_));
        double noise = air.Process(float(Random() * 2 - 1));
        samples_[s0 + i] += float(amp * Envelope(env, t, dur) * (sum * 0.5 + breath * noise));
        phase = std::fmod(phase + kTwoPi * f0 / rate_, kTwoPi * 64);
    }
}

void Synth::Reverb(float wet, double roomSeconds) {
    // Four parallel combs into two all-passes, the classic small-room network.
    const double combDelays[] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double allDelays[] = {0.005, 0.0017};
    std::vector<float> out(samples_.size(), 0.0f);
    for (double d : combDelays) {
        size_t len = std::max<size_t>(1, Index(d));
        // Feedback gain that makes the loop fall by 60 dB in roomSeconds: a 0.0297 s delay and a 1
        // s room give about 0.81. Shorter delays recirculate more often, so they need a gain
        // nearer 1.
        float g = float(std::pow(0.001, d / roomSeconds));
        std::vector<float> buf(len, 0.0f);
        float lp = 0;
        for (size_t i = 0; i < samples_.size(); ++i) {
            float y = buf[i % len];
            lp = 0.7f * y + 0.3f * lp; // damp highs in the tail
            buf[i % len] = samples_[i] + g * lp;
            out[i] += y * 0.25f;
        }
    }
    for (double d : allDelays) {
        size_t len = std::max<size_t>(1, Index(d));
        std::vector<float> buf(len, 0.0f);
        for (size_t i = 0; i < out.size(); ++i) {
            float z = buf[i % len];
            float x = out[i];
            float y = -0.7f * x + z;
            // Feeding back y with the opposite sign of the direct path makes this an all-pass: it
            // smears echoes in time without colouring the spectrum.
            buf[i % len] = x + 0.7f * y;
            out[i] = y;
        }
    }
    for (size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = samples_[i] * (1 - wet * 0.5f) + out[i] * wet;
}

void Synth::Normalize(float peak) {
    float m = 0;
    for (float v : samples_)
        m = std::max(m, std::fabs(v));
    // Silent or empty audio is left alone, which avoids dividing by zero.
    if (m <= 0)
        return;
    for (float& v : samples_)
        v *= peak / m;
}

// One-pole high-pass at roughly 20 Hz. The input is saved in x1 before v is overwritten, since the
// next step needs the unfiltered value.
void Synth::RemoveDc() {
    float r = 1.0f - float(2.0 * M_PI * 20.0 / rate_), x1 = 0, y1 = 0;
    for (float& v : samples_) {
        float y = v - x1 + r * y1;
        x1 = v, y1 = y;
        v = y;
    }
}

void Synth::Level(float windowRms, float maxPeak) {
    // An offset would inflate both the RMS and the peak measured below, so it goes first.
    RemoveDc();
    size_t win = size_t(rate_ / 20), hop = size_t(rate_ / 100);
    double loudest = 0;
    for (size_t a = 0; a < samples_.size(); a += hop) {
        double sum = 0;
        size_t n = std::min(win, samples_.size() - a);
        for (size_t i = 0; i < n; ++i)
            sum += double(samples_[a + i]) * samples_[a + i];
        // Dividing by the full window, even for a shorter one at the end, stops a brief tail from
        // counting as louder than it is.
        loudest = std::max(loudest, std::sqrt(sum / double(win)));
    }
    float peak = 0;
    for (float v : samples_)
        peak = std::max(peak, std::fabs(v));
    if (loudest <= 0 || peak <= 0)
        return;
    // The peak limit wins over the loudness target. With windowRms 0.1, loudest 0.05, maxPeak 0.9
    // and peak 0.6, the choices are 2 and 1.5, so gain is 1.5.
    float gain = std::min(float(windowRms / loudest), maxPeak / peak);
    for (float& v : samples_)
        v *= gain;
}

void Synth::SoftEdges(double in, double out) {
    // Capping both fades at the buffer length keeps the indexing in range. If they overlap, both
    // factors apply; a zero length skips its loop and so its division.
    size_t a = std::min(Index(in), samples_.size()), b = std::min(Index(out), samples_.size());
    for (size_t i = 0; i < a; ++i)
        samples_[i] *= float(i) / a;
    for (size_t i = 0; i < b; ++i)
        samples_[samples_.size() - 1 - i] *= float(i) / b;
}

// Keeps the part of the range that exists; a start past the end leaves an empty buffer. Later
// start times count from the new beginning.
void Synth::Crop(double from, double seconds) {
    size_t a = std::min(Index(from), samples_.size());
    size_t n = std::min(Index(seconds), samples_.size() - a);
    samples_ = std::vector<float>(samples_.begin() + long(a), samples_.begin() + long(a + n));
}

bool Synth::WriteWav(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Bytes are written low first by hand, so the file is little-endian on any host.
    auto u32 = [f](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t dataBytes = uint32_t(samples_.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header, plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate_));
    u32(uint32_t(rate_ * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float v : samples_) {
        // Clamping comes before the conversion so loud samples flatten at full scale instead of
        // wrapping to the opposite sign.
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        u16(uint16_t(int16_t(s)));
    }
    bool ok = std::fflush(f) == 0;
    // fclose comes first in the condition so the file is closed even when the flush failed.
    return std::fclose(f) == 0 && ok;
}
