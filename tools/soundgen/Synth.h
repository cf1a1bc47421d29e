#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Amplitude shape of one note: linear attack, exponential decay, linear release at the end.
struct Env {
    double attack = 0.005; ///< seconds to full level
    double decay = 0;      ///< time constant in seconds; 0 holds the level
    double release = 0.01; ///< seconds of fade before the note's end
};

/// A mono sound being built at a fixed rate. Every generator adds into the buffer, so layers mix.
/// All randomness comes from the buffer's own seeded generator: the same recipe gives the same file.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };
    using Curve = std::function<double(double)>; ///< value over seconds since the note's start

    Synth(double seconds, int rate, uint32_t seed);

    int Rate() const { return rate_; }
    double Seconds() const { return double(samples_.size()) / rate_; }
    std::vector<float>& Samples() { return samples_; }

    /// Uniform in [0, 1).
    double Random();
    /// Restarts the generator, so a note rendered twice comes out the same.
    void Seed(uint32_t seed);

    /// A tone whose frequency may follow a curve (sweeps, vibrato). Band-limited harmonics.
    void Tone(double start, double dur, const Curve& freq, float amp, Wave wave, Env env);
    void Tone(double start, double dur, double freq, float amp, Wave wave, Env env);
    /// Struck metal: inharmonic partials, the high ones fading first.
    void Bell(double start, double freq, float amp, double decay);
    /// Plucked string (Karplus-Strong), warm and short.
    void Pluck(double start, double freq, float amp, double dur);
    /// Mallet (marimba-like): fundamental plus a quickly fading fourth partial.
    void Mallet(double start, double freq, float amp, double decay);
    /// Filtered noise; the band centre follows `freq` (band-pass) or it is a low/high-pass cut-off.
    enum class Filter { LowPass, HighPass, BandPass };
    void Noise(double start, double dur, float amp, Env env, Filter filter, const Curve& freq, float q);
    /// Voiced sound: harmonics of `pitch` weighted by two formant peaks (vowels), with breath.
    void Voice(double start, double dur, const Curve& pitch, const Curve& f1, const Curve& f2, float amp,
               Env env, float breath);

    /// Room echo (comb and all-pass network), `wet` 0..1. Applied over the whole buffer.
    void Reverb(float wet, double roomSeconds);
    /// Scales so the loudest sample is `peak`.
    void Normalize(float peak);
    /// Removes any constant offset (a 20 Hz high-pass), which plucked strings leave behind.
    void RemoveDc();
    /// Evens out how loud clips seem: scales so the loudest 50 ms reach `windowRms`, without the
    /// peak passing `maxPeak`. Sparse ticks and dense buzzes then sit at the same level.
    void Level(float windowRms, float maxPeak = 0.9f);
    /// Short fades at both ends so a clip never starts or stops with a click.
    void SoftEdges(double in, double out);
    /// Keeps [from, from + seconds) only.
    void Crop(double from, double seconds);

    /// 16-bit mono PCM WAV. False when the file cannot be written.
    bool WriteWav(const std::string& path) const;

private:
    size_t Index(double t) const;

    int rate_;
    uint64_t rng_;
    std::vector<float> samples_;
};
