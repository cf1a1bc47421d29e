// Synthesises every sound of the game into WAV files: one clip per sound kind, named after the
// kind, plus the two looping music tracks. Deterministic: the same build writes the same bytes.
//
//     soundgen [out-dir]        (default: assets/sounds)

#include "tools/soundgen/Synth.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds each clip with a function that returns a finished Synth, then writes them all as WAV
// files along with a README table. An effect function layers tones, bells and noise at fixed times
// and finishes with calls such as Reverb and Level. The two music functions collect notes, timed
// in beats, in a Song through AddChordLayers and AddMelody, and RenderLoop turns that into audio.
// kClips ties each function to its file name and main walks it in order. Seeds are constants, so
// changing the number or order of Random calls changes the sound.
constexpr int kRate = 22050;
// Loudest 50 ms of every effect; the music sits well below it.
constexpr float kLoud = 0.25f;
using Wave = Synth::Wave;
using Filter = Synth::Filter;

// Equal temperament with note 69 at 440 Hz: 81 gives 880. Fractions are allowed, and FalseAnswer
// uses 46.5 to end between two semitones.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
// Wraps a constant for parameters that take a function of time.
Synth::Curve Fixed(double v) {
    return [v](double) { return v; };
}
// Exponential glide from a to b over `dur` seconds, then holds b.
Synth::Curve Glide(double a, double b, double dur) {
    // Equal times multiply by equal ratios, which the ear hears as an even slide: from 380 to 950
    // the halfway point is 601, not 665. a must not be 0, and a and b need the same sign.
    return [=](double t) { return a * std::pow(b / a, std::min(1.0, t / dur)); };
}
// Straight line from a to b over `dur`, then holds b.
Synth::Curve Line(double a, double b, double dur) {
    // Equal times add equal amounts: from 450 to 750 the halfway point is 600.
    return [=](double t) { return a + (b - a) * std::min(1.0, t / dur); };
}

// ---- effects -------------------------------------------------------------------------------------

Synth Win() {
    // The arguments are length in seconds, sample rate and seed. In the effects the seed equals
    // the clip's position in kClips, here 2, so no two of them share one.
    Synth s(2.0, kRate, 2);
    const double arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // The four steps start at 0, 0.11, 0.22 and 0.33 s, all before the held chord enters at
        // 0.46 s.
        double t = i * 0.11;
        s.Tone(t, 0.3, Midi(arp[i]), 0.22f, Wave::Square, Env{0.004, 0.12, 0.05});
        s.Bell(t, Midi(arp[i] + 12), 0.18f, 0.18);
    }
    for (double n : {72.0, 76.0, 79.0, 84.0}) {
        s.Tone(0.46, 1.5, Midi(n), 0.12f, Wave::Triangle, Env{0.02, 0.7, 0.35});
        // Tuned 0.4% sharp against the triangle. On the lowest note, 523 Hz, the two drift against
        // each other about twice a second, which makes the chord shimmer.
        s.Tone(0.46, 1.5, Midi(n) * 1.004, 0.08f, Wave::Saw, Env{0.03, 0.5, 0.35});
    }
    s.Bell(0.46, Midi(96), 0.25f, 0.4);
    const double sparkle[] = {91, 96, 100, 103, 98, 108};
    for (int i = 0; i < 6; ++i)
        s.Bell(0.6 + i * 0.13 + s.Random() * 0.03, Midi(sparkle[i]), 0.1f, 0.12);
    // Reverb adds sound of its own, so Level comes after it and works on the finished mix. The
    // edges are faded last.
    s.Reverb(0.25f, 1.0);
    s.Level(kLoud);
    s.SoftEdges(0, 0.2);
    return s;
}

Synth Result() {
    Synth s(1.4, kRate, 3);
    // A short G leads into a C major chord at 0.14 s, with the two low triangle notes giving it a
    // root and a fifth.
    s.Bell(0.0, Midi(79), 0.5f, 0.12);
    s.Tone(0.0, 0.14, Midi(79), 0.15f, Wave::Triangle, Env{0.003, 0.06, 0.03});
    for (double n : {84.0, 88.0, 91.0})
        s.Bell(0.14, Midi(n), 0.4f, 0.45);
    s.Tone(0.14, 1.2, Midi(60), 0.2f, Wave::Triangle, Env{0.01, 0.5, 0.3});
    s.Tone(0.14, 1.2, Midi(67), 0.15f, Wave::Triangle, Env{0.01, 0.5, 0.3});
    s.Reverb(0.2f, 0.9);
    s.Level(kLoud);
    s.SoftEdges(0, 0.15);
    return s;
}

// One recipe for both directions: opening sweeps up from 380 to 950 Hz, closing down from 900 to
// 360 Hz. The second tone follows an octave higher.
Synth Popup(bool open) {
    Synth s(0.2, kRate, open ? 4 : 5);
    double a = open ? 380 : 900, b = open ? 950 : 360;
    s.Tone(0, 0.18, Glide(a, b, 0.12), 0.6f, Wave::Sine, Env{0.003, 0.07, 0.03});
    s.Tone(0, 0.12, Glide(a * 2, b * 2, 0.12), 0.15f, Wave::Sine, Env{0.003, 0.04, 0.02});
    s.Noise(0, 0.02, 0.2f, Env{0.001, 0.005, 0.005}, Filter::BandPass, Fixed(open ? 2500 : 1500), 2);
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth Meo() {
    Synth s(0.75, kRate, 6);
    // Rises from 520 to 780 Hz in 0.25 s, then falls to 480 Hz at 0.65 s and stays there. Both
    // branches give 780 at the switch, so the pitch does not jump. The last factor adds a 2%
    // vibrato at 6 Hz.
    auto pitch = [](double t) {
        double base = t < 0.25 ? 520 + 260 * (t / 0.25) : 780 - 300 * std::min(1.0, (t - 0.25) / 0.4);
        return base * (1 + 0.02 * std::sin(2 * M_PI * 6 * t));
    };
    // The lower formant climbs from 350 to 900 Hz while the upper one below drops from 2300 to
    // 1700 Hz, like a mouth opening. After 0.2 s both fall and the vowel closes again. Each pair
    // of branches meets at 0.2 s.
    auto f1 = [](double t) {
        return t < 0.2 ? 350 + 550 * t / 0.2 : 900 - 350 * std::min(1.0, (t - 0.2) / 0.45);
    };
    auto f2 = [](double t) {
        return t < 0.2 ? 2300 - 600 * t / 0.2 : 1700 - 800 * std::min(1.0, (t - 0.2) / 0.45);
    };
    s.Voice(0, 0.7, pitch, f1, f2, 0.5f, Env{0.04, 0, 0.25}, 0.15f);
    s.Reverb(0.1f, 0.5);
    s.Level(kLoud);
    return s;
}

Synth Through() {
    Synth s(0.6, kRate, 7);
    // Half a sine wave: the band climbs from 500 to 2700 Hz at 0.275 s and is back at 500 Hz at
    // 0.55 s, which suggests something approaching and leaving.
    auto band = [](double t) { return 500 + 2200 * std::sin(M_PI * std::min(1.0, t / 0.55)); };
    s.Noise(0, 0.58, 0.9f, Env{0.22, 0, 0.3}, Filter::BandPass, band, 1.3f);
    s.Noise(0, 0.58, 0.35f, Env{0.25, 0, 0.3}, Filter::LowPass, Fixed(700), 0.7f);
    s.Level(kLoud);
    s.SoftEdges(0.01, 0.03);
    return s;
}

Synth TrueAnswer() {
    Synth s(0.7, kRate, 8);
    s.Mallet(0, Midi(79), 0.4f, 0.12);
    s.Bell(0, Midi(91), 0.15f, 0.1);
    // The second step, C and E together, enters at 0.1 s above the opening G. Each mallet note has
    // a quieter bell an octave higher.
    for (double n : {84.0, 88.0}) {
        s.Mallet(0.1, Midi(n), 0.4f, 0.25);
        s.Bell(0.1, Midi(n + 12), 0.15f, 0.25);
    }
    s.Reverb(0.15f, 0.6);
    s.Level(kLoud);
    s.SoftEdges(0, 0.1);
    return s;
}

Synth FalseAnswer() {
    Synth s(0.55, kRate, 9);
    s.Tone(0, 0.16, Midi(52), 0.35f, Wave::Square, Env{0.005, 0, 0.03});
    // The second buzz sags by one and a half semitones. The triangles below run an octave under
    // the two buzzes and hold their pitch.
    s.Tone(0.2, 0.33, Glide(Midi(48), Midi(46.5), 0.33), 0.35f, Wave::Square, Env{0.005, 0.25, 0.08});
    s.Tone(0, 0.16, Midi(40), 0.2f, Wave::Triangle, Env{0.005, 0, 0.03});
    s.Tone(0.2, 0.33, Midi(36), 0.2f, Wave::Triangle, Env{0.005, 0.25, 0.08});
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth Connect() {
    Synth s(0.2, kRate, 10);
    s.Noise(0, 0.012, 0.5f, Env{0.0005, 0.003, 0.003}, Filter::HighPass, Fixed(3000), 0.7f);
    s.Tone(0, 0.05, Glide(700, 1320, 0.03), 0.35f, Wave::Sine, Env{0.001, 0.02, 0.01});
    // 1318.5 Hz is the E on which the sine's glide almost exactly ends, so blip and mallet merge
    // into one note.
    s.Mallet(0.02, 1318.5, 0.45f, 0.05);
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth Cooldown() {
    // Twelve tick-tocks over exactly three seconds: the countdowns divide this length into steps.
    Synth s(3.0, kRate, 11);
    for (int k = 0; k < 12; ++k) {
        // The ticks fall at 0, 0.25 and so on up to 2.75 s. Changing this step or the count of 12
        // breaks the fit with the three-second length.
        double t = k * 0.25;
        double f = k % 2 ? 1400 : 1900;
        float amp = k >= 8 ? 0.6f : 0.45f; // the last second presses harder
        s.Tone(t, 0.06, f, amp, Wave::Sine, Env{0.0005, 0.012, 0.005});
        s.Noise(t, 0.02, amp * 0.5f, Env{0.0005, 0.004, 0.004}, Filter::BandPass, Fixed(f * 1.5), 6);
        // A low thump marks each whole second: ticks 0, 4 and 8.
        if (k % 4 == 0)
            s.Tone(t, 0.2, Glide(110, 80, 0.2), 0.3f, Wave::Sine, Env{0.005, 0.06, 0.05});
    }
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth Ding() {
    Synth s(0.9, kRate, 12);
    s.Bell(0, Midi(81), 0.6f, 0.35);
    s.Bell(0, Midi(93), 0.15f, 0.15);
    s.Reverb(0.15f, 0.7);
    s.Level(kLoud);
    s.SoftEdges(0, 0.1);
    return s;
}

Synth Pubble() {
    Synth s(0.35, kRate, 13);
    const double starts[] = {0, 0.09, 0.19}, bases[] = {420, 560, 480};
    // Each bubble shoots up to 3.5 times its starting pitch in 0.06 s, for example from 420 to
    // 1470 Hz. The uneven starts keep it from sounding like a rhythm.
    for (int i = 0; i < 3; ++i)
        s.Tone(starts[i], 0.08, Glide(bases[i], bases[i] * 3.5, 0.06), 0.5f, Wave::Sine,
               Env{0.002, 0.025, 0.01});
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth BabyChicken() {
    Synth s(0.75, kRate, 14);
    for (int i = 0; i < 3; ++i) {
        double top = 4300 - i * 250;
        // A peep drops by 1700 Hz within 0.09 s while trembling by 120 Hz at 40 times a second.
        // Each of the three starts 250 Hz lower than the one before.
        auto f = [top](double t) {
            return top - 1700 * std::min(1.0, t / 0.09) + 120 * std::sin(2 * M_PI * 40 * t);
        };
        s.Tone(i * 0.22, 0.11, f, 0.45f, Wave::Sine, Env{0.006, 0, 0.035});
        // A faint copy an octave higher. Capturing f by value gives this curve its own copy of the
        // peep's.
        auto f2 = [f](double t) { return f(t) * 2; };
        s.Tone(i * 0.22, 0.11, f2, 0.05f, Wave::Sine, Env{0.006, 0, 0.035});
    }
    s.Reverb(0.1f, 0.4);
    s.Level(kLoud);
    s.SoftEdges(0, 0.03);
    return s;
}

Synth OcClock() {
    // A clock's mechanism clicks, then it strikes ding-dong.
    Synth s(1.7, kRate, 15);
    for (int k = 0; k < 2; ++k)
        s.Noise(k * 0.08, 0.03, 0.35f, Env{0.0005, 0.006, 0.005}, Filter::BandPass, Fixed(2800), 4);
    // The second strike is a major third below the first, with a low C under it for the body of
    // the clock.
    s.Bell(0.22, Midi(76), 0.55f, 0.5);
    s.Bell(0.72, Midi(72), 0.55f, 0.6);
    s.Tone(0.72, 0.9, Midi(48), 0.15f, Wave::Sine, Env{0.005, 0.4, 0.2});
    s.Reverb(0.2f, 1.0);
    s.Level(kLoud);
    s.SoftEdges(0, 0.15);
    return s;
}

Synth Eat() {
    Synth s(0.5, kRate, 16);
    for (double t : {0.0, 0.22}) {
        s.Tone(t, 0.09, Glide(160, 80, 0.08), 0.5f, Wave::Sine, Env{0.002, 0.03, 0.02});
        s.Noise(t, 0.12, 0.6f, Env{0.002, 0.035, 0.02}, Filter::LowPass, Fixed(1800), 0.8f);
        // Six tiny bursts, each at its own random moment and pitch, make the crunch of a bite. The
        // drawn moments differ between the two bites.
        for (int g = 0; g < 6; ++g)
            s.Noise(t + 0.01 + s.Random() * 0.08, 0.015, 0.5f, Env{0.0005, 0.004, 0.004}, Filter::BandPass,
                    Fixed(2500 + s.Random() * 2000), 3);
    }
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth GirlLaugh() {
    // "Hee-ha-ha-ha-ha": breathy onsets, falling pitch, a bright open vowel.
    Synth s(1.3, kRate, 17);
    for (int i = 0; i < 5; ++i) {
        double t = i * 0.19;
        // Each syllable starts 28 Hz lower, from 500 down to 388 Hz, and the last one is held
        // about twice as long.
        double p = 500 - i * 28;
        double dur = i == 4 ? 0.3 : 0.14;
        s.Noise(t, 0.05, 0.25f, Env{0.01, 0, 0.02}, Filter::BandPass, Fixed(1600), 1);
        // Widely spaced formants give the first syllable its "hee"; the other four use the open
        // "ha" pair.
        double f1 = i == 0 ? 450 : 950, f2 = i == 0 ? 2500 : 1550;
        auto pitch = [p, dur](double u) {
            // Within a syllable the pitch falls from 1.05 to 0.93 of its base, scaled by dur so
            // that the long last one falls as far as the short ones.
            return p * (1.05 - 0.12 * u / dur) * (1 + 0.015 * std::sin(2 * M_PI * 9 * u));
        };
        s.Voice(t + 0.03, dur, pitch, Fixed(f1), Fixed(f2), 0.5f, Env{0.015, 0, 0.05}, 0.2f);
    }
    s.Reverb(0.15f, 0.5);
    s.Level(kLoud);
    s.SoftEdges(0, 0.08);
    return s;
}

Synth Bomber() {
    // Falling whistle, then a dull thump.
    Synth s(1.5, kRate, 18);
    auto whistle = [](double t) {
        // An even slide from 1600 to 500 Hz in one second, passing 894 Hz halfway, with a slight
        // wobble. The thump and its noise start at 1.0 s, just when the whistle ends.
        return 1600 * std::pow(500.0 / 1600.0, t / 1.0) * (1 + 0.008 * std::sin(2 * M_PI * 7 * t));
    };
    s.Tone(0, 1.0, whistle, 0.35f, Wave::Sine, Env{0.06, 0, 0.04});
    s.Tone(1.0, 0.45, Glide(90, 40, 0.4), 0.8f, Wave::Sine, Env{0.002, 0.12, 0.1});
    s.Noise(1.0, 0.45, 0.8f, Env{0.002, 0.1, 0.1}, Filter::LowPass, Glide(900, 200, 0.3), 0.8f);
    s.Reverb(0.15f, 0.7);
    s.Level(kLoud);
    s.SoftEdges(0, 0.05);
    return s;
}

Synth GetCoin() {
    Synth s(0.45, kRate, 19);
    s.Tone(0, 0.08, Midi(83), 0.3f, Wave::Square, Env{0.002, 0, 0.005});
    // Starts 5 ms before the first note ends, so there is no gap between them. It lies a fourth
    // higher and carries a soft sine an octave above.
    s.Tone(0.075, 0.37, Midi(88), 0.3f, Wave::Square, Env{0.002, 0.12, 0.05});
    s.Tone(0.075, 0.37, Midi(100), 0.1f, Wave::Sine, Env{0.002, 0.08, 0.05});
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth Broken() {
    Synth s(0.8, kRate, 20);
    s.Tone(0, 0.06, Glide(240, 90, 0.05), 0.5f, Wave::Sine, Env{0.001, 0.02, 0.01});
    s.Noise(0, 0.3, 0.6f, Env{0.001, 0.07, 0.05}, Filter::HighPass, Fixed(2500), 0.7f);
    for (int i = 0; i < 16; ++i) {
        // Multiplying by the root of a second random number pulls the shards towards the start, so
        // they are dense at the crack and thin out over 0.4 s.
        double t = s.Random() * 0.4 * std::sqrt(s.Random());
        s.Bell(t, 2500 + s.Random() * 3500, 0.1f + float(s.Random() * 0.1), 0.04 + s.Random() * 0.1);
    }
    s.Reverb(0.15f, 0.5);
    s.Level(kLoud);
    s.SoftEdges(0, 0.05);
    return s;
}

Synth ZombieStart() {
    Synth s(1.4, kRate, 21);
    auto pitch = [&s](double t) {
        // The slow sine makes the pitch sway by 12 Hz, and the 23 Hz one is fast enough to be
        // heard as a rough growl instead of a vibrato.
        return 95 + 12 * std::sin(2 * M_PI * 0.7 * t) + 3 * std::sin(2 * M_PI * 23 * t);
    };
    s.Voice(0, 1.35, pitch, Line(450, 750, 1.0), Line(850, 1150, 1.0), 0.6f, Env{0.2, 0, 0.45}, 0.25f);
    s.Reverb(0.2f, 0.8);
    s.Level(kLoud);
    s.SoftEdges(0, 0.05);
    return s;
}

Synth ZombieDie() {
    Synth s(1.2, kRate, 22);
    auto pitch = [](double t) {
        // The groan slides from 150 to 55 Hz in 0.8 s, the moment at which the thud below sets in.
        return 150 * std::pow(55.0 / 150.0, std::min(1.0, t / 0.8)) *
               (1 + 0.04 * std::sin(2 * M_PI * 11 * t));
    };
    s.Voice(0, 0.85, pitch, Line(700, 400, 0.8), Line(1150, 800, 0.8), 0.6f, Env{0.04, 0, 0.2}, 0.35f);
    s.Tone(0.8, 0.35, Glide(85, 40, 0.3), 0.7f, Wave::Sine, Env{0.002, 0.1, 0.08});
    s.Noise(0.8, 0.3, 0.5f, Env{0.002, 0.07, 0.08}, Filter::LowPass, Fixed(600), 0.8f);
    s.Reverb(0.15f, 0.7);
    s.Level(kLoud);
    s.SoftEdges(0, 0.05);
    return s;
}

Synth Explode() {
    Synth s(1.5, kRate, 23);
    s.Noise(0, 1.4, 1.0f, Env{0.002, 0.35, 0.25}, Filter::LowPass, Glide(3500, 180, 1.0), 0.8f);
    s.Tone(0, 1.2, Glide(65, 32, 1.0), 0.8f, Wave::Sine, Env{0.004, 0.4, 0.25});
    // Fourteen clicks at random moments early in the blast form the crackle over the rumble.
    for (int i = 0; i < 14; ++i)
        s.Noise(s.Random() * 0.6, 0.02, 0.3f, Env{0.0005, 0.005, 0.005}, Filter::HighPass, Fixed(3000), 0.7f);
    s.Reverb(0.25f, 1.2);
    s.Level(kLoud);
    s.SoftEdges(0, 0.1);
    return s;
}

Synth Pong() {
    Synth s(0.15, kRate, 24);
    s.Noise(0, 0.01, 0.4f, Env{0.0005, 0.002, 0.003}, Filter::BandPass, Fixed(2200), 2);
    s.Tone(0, 0.13, 720, 0.55f, Wave::Sine, Env{0.001, 0.03, 0.02});
    // An octave above and fading sooner, so only the impact sounds bright.
    s.Tone(0, 0.06, 1440, 0.15f, Wave::Sine, Env{0.001, 0.012, 0.01});
    s.Level(kLoud);
    s.SoftEdges(0, 0.01);
    return s;
}

Synth Draw() {
    // Pencil strokes: short bursts of bright noise, alternating direction.
    Synth s(0.65, kRate, 25);
    for (int k = 0; k < 6; ++k) {
        double t = k * 0.105;
        // Odd strokes sweep the noise band down and even ones up, like a hand moving back and
        // forth. Each lasts 0.095 s of its 0.105 s slot, which leaves a short gap.
        auto band = k % 2 ? Line(4200, 3000, 0.09) : Line(3000, 4200, 0.09);
        s.Noise(t, 0.095, 0.6f, Env{0.02, 0, 0.04}, Filter::BandPass, band, 2);
    }
    s.Level(kLoud);
    s.SoftEdges(0.005, 0.02);
    return s;
}

Synth Blink() {
    Synth s(0.45, kRate, 26);
    const double notes[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i)
        s.Bell(i * 0.05, Midi(notes[i]), 0.3f, 0.12);
    s.Tone(0, 0.3, Glide(3000, 6000, 0.3), 0.05f, Wave::Sine, Env{0.02, 0.1, 0.05});
    s.Reverb(0.2f, 0.5);
    s.Level(kLoud);
    s.SoftEdges(0, 0.05);
    return s;
}

Synth StampClip() {
    Synth s(0.35, kRate, 27);
    s.Tone(0, 0.16, Glide(170, 70, 0.12), 0.9f, Wave::Sine, Env{0.001, 0.05, 0.03});
    s.Noise(0, 0.05, 0.6f, Env{0.0005, 0.015, 0.01}, Filter::LowPass, Fixed(1300), 0.8f);
    // A faint second contact 12 ms after the hit.
    s.Noise(0.012, 0.03, 0.2f, Env{0.0005, 0.008, 0.01}, Filter::BandPass, Fixed(2600), 3);
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

Synth FoundWarning() {
    Synth s(0.9, kRate, 28);
    for (int k = 0; k < 4; ++k) {
        // Alternates 880 and 660 Hz, a fourth apart, beginning with the higher one. Each beep
        // lasts 0.18 s of its 0.21 s slot, so the beeps stay separate.
        double f = k % 2 ? 660 : 880;
        s.Tone(k * 0.21, 0.18, f, 0.28f, Wave::Square, Env{0.005, 0, 0.02});
        s.Tone(k * 0.21, 0.18, f * 2, 0.1f, Wave::Sine, Env{0.005, 0, 0.02});
    }
    s.Level(kLoud);
    s.SoftEdges(0, 0.02);
    return s;
}

// ---- music -----------------------------------------------------------------------------------------

enum class Instrument { Pad, Bass, Mallet, Lead, Bell, Kick, Shaker };

// Times are in beats, so the same notes work at any tempo; RenderNote converts them to seconds.
struct Note {
    double beat;  ///< start, in beats from the loop start
    double beats; ///< length in beats
    // Has no effect for Kick and Shaker, which are entered with 0 here.
    double midi;
    Instrument inst;
    float amp;
};

struct Song {
    // A whole number, so that the loop is a whole number of samples long: 13781 * 48 beats =
    // 661488 samples, just under 30 s at 22050 Hz.
    int samplesPerBeat;
    int beatsPerBar;
    std::vector<Note> notes;
    int Bars() const;
};

// Chord as MIDI root plus minor flag.
struct Chord {
    int root;
    bool minor;
};

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// Nearest pitch of the scale (key `key`) to `midi`, moved by `steps` scale degrees.
int ScaleStep(int key, int midi, int steps) {
    // Lists the major scale over seven octaves in ascending order, so that moving by scale degrees
    // becomes moving by index. In C (key 60), note 67 moved by 1 gives 69.
    std::vector<int> scale;
    for (int o = 2; o < 9; ++o)
        for (int d : kMajor)
            scale.push_back(key % 12 + 12 * o + d);
    size_t best = 0;
    // The strict comparison keeps the lower note on a tie: in C, 66 lies between 65 and 67 and
    // counts as 65.
    for (size_t i = 0; i < scale.size(); ++i)
        if (std::abs(scale[i] - midi) < std::abs(scale[best] - midi))
            best = i;
    // Steps past either end stop at the last note of the list.
    long j = std::clamp(long(best) + steps, 0L, long(scale.size()) - 1);
    return scale[size_t(j)];
}

// The chord tone nearest to `midi` inside [low, high].
int NearestChordTone(Chord c, int midi, int low, int high) {
    // -1000 loses against any real candidate and is returned only if no chord tone lies in the
    // range. A range of an octave or more always holds one, and both songs pass such a range. For
    // C major and 75 within 67 to 83 the choice is between 72 and 76, and 76 is nearer.
    int best = -1000, third = c.minor ? 3 : 4;
    for (int o = -4; o <= 4; ++o)
        for (int iv : {0, third, 7}) {
            int n = c.root + iv + 12 * o;
            if (n >= low && n <= high && std::abs(n - midi) < std::abs(best - midi))
                best = n;
        }
    return best;
}

// A singable line: a chord tone on each bar's first beat, steps of the scale between (turning back
// at the edges of the range rather than leaping), and a held chord tone at each phrase's end.
void AddMelody(Song& song, Synth& rng, const std::vector<Chord>& chords, int key, int low, int high,
               Instrument inst, float amp) {
    // Each row adds up to 4 beats, and so does the {1, 3} of a phrase end. A new row must do the
    // same, or the melody drifts away from the bars of the chords.
    static const std::vector<std::vector<double>> kRhythms = {
        {1, 1, 2}, {1, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 1, 1}, {2, 1, 1}, {1, 1, 1, 1}};
    int pitch = (low + high) / 2;
    double beat = 0;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        // Phrases are four bars long, so these are bars 3, 7, 11 and so on, counted from 0.
        bool phraseEnd = bar % 4 == 3;
        std::vector<double> rhythm =
            phraseEnd ? std::vector<double>{1, 3} : kRhythms[size_t(rng.Random() * kRhythms.size())];
        for (size_t i = 0; i < rhythm.size(); ++i) {
            if (i == 0) {
                pitch = NearestChordTone(chords[bar], pitch, low, high);
            } else {
                int step = int(rng.Random() * 5) - 2;
                // The draw gives -2 to 2, and 0 is turned into 1, so the tune never repeats a note
                // by standing still here.
                step = step == 0 ? 1 : step;
                // Drift back towards the middle of the range so the tune does not camp at one edge.
                int mid = (low + high) / 2;
                // The product is positive when the step leads away from the middle. With the
                // middle at 75 and the pitch at 81, a step of 2 is turned round about six times in
                // ten. Random is drawn only when the first two tests hold, so a changed condition
                // here alters the rest of the tune as well.
                if ((pitch - mid) * step > 0 && std::abs(pitch - mid) > 4 && rng.Random() < 0.6)
                    step = -step;
                int next = ScaleStep(key, pitch, step);
                pitch = next < low || next > high ? ScaleStep(key, pitch, -step) : next;
                if (phraseEnd)
                    pitch = NearestChordTone(chords[bar], pitch, low, high);
            }
            // A rest leaves out the note, while the beat and the pitch still move on. The first
            // note of a bar and the end of a phrase always sound.
            bool rest = !phraseEnd && i > 0 && rng.Random() < 0.12;
            if (!rest)
                song.notes.push_back({beat, rhythm[i], double(pitch), inst, amp});
            beat += rhythm[i];
        }
    }
}

// offset and spb are in seconds: at 0.625 s per beat, a note on beat 4 starts 2.5 s after offset.
void RenderNote(Synth& s, const Note& n, double offset, double spb, uint32_t seed) {
    double t = offset + n.beat * spb, dur = n.beats * spb;
    double f = Midi(n.midi);
    // Whatever is random in a note now depends on seed alone, not on the notes rendered before it.
    // RenderLoop needs this to get the same note in both passes.
    s.Seed(seed);
    switch (n.inst) {
    case Instrument::Pad:
        // The pad sounds 0.3 s past its written length, so one chord blends into the next.
        s.Tone(t, dur + 0.3, f, n.amp, Wave::Triangle, Env{0.35, 0, 0.5});
        s.Tone(t, dur + 0.3, f * 1.003, n.amp * 0.5f, Wave::Saw, Env{0.5, 0, 0.5});
        break;
    case Instrument::Bass:
        s.Pluck(t, f, n.amp, dur + 0.1);
        s.Tone(t, dur, f, n.amp * 0.5f, Wave::Sine, Env{0.005, 0.4, 0.06});
        break;
    case Instrument::Mallet:
        s.Mallet(t, f, n.amp, 0.22);
        break;
    case Instrument::Lead:
        s.Tone(
            t, dur * 0.95,
            [f](double u) { return f * (1 + 0.004 * std::sin(2 * M_PI * 5 * u) * std::min(1.0, u * 3)); },
            n.amp, Wave::Triangle, Env{0.03, dur * 1.5, 0.08});
        break;
    case Instrument::Bell:
        // Capped at 0.6 so that long melody notes do not ring ever longer.
        s.Bell(t, f, n.amp, std::min(0.6, dur));
        break;
    case Instrument::Kick:
        s.Tone(t, 0.15, Glide(110, 48, 0.1), n.amp, Wave::Sine, Env{0.002, 0.05, 0.04});
        break;
    case Instrument::Shaker:
        s.Noise(t, 0.05, n.amp, Env{0.004, 0.012, 0.01}, Filter::HighPass, Fixed(6500), 0.7f);
        break;
    }
}

// Renders the loop twice and keeps the second pass: the tails of the notes at the loop's end then
// ring into its start exactly as they do when the file repeats, so the seam cannot be heard.
Synth RenderLoop(const Song& song, uint32_t seed, float wet) {
    double spb = double(song.samplesPerBeat) / kRate;
    double beats = double(song.Bars() * song.beatsPerBar);
    double loop = beats * spb;
    Synth s(loop * 2, kRate, seed);
    // Both passes give note i the same seed, for example 100 * 7919 + 3 for note 3. The kept pass
    // therefore matches the one whose tails ring into it.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < song.notes.size(); ++i)
            RenderNote(s, song.notes[i], pass * loop, spb, seed * 7919u + uint32_t(i));
    // Must run before the crop, so that the first pass's echo is carried into the second.
    s.Reverb(wet, 1.4);
    s.RemoveDc();
    // Drops the first pass, which began from silence and lacks the ringing tails. Normalize comes
    // afterwards so that only the kept part sets the gain.
    s.Crop(loop, loop);
    s.Normalize(0.5f);
    return s;
}

int Song::Bars() const {
    // Goes by where notes start, not where they end: a last start at beat 47.5 gives int(11.875) +
    // 1 = 12 bars. A note on beat 48 would lengthen the loop by a whole bar. A song without notes
    // counts as one bar.
    double end = 0;
    for (const Note& n : notes)
        end = std::max(end, n.beat);
    return int(end / beatsPerBar) + 1;
}

void AddChordLayers(Song& song, const std::vector<Chord>& chords, bool bouncy) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        // The patterns below are written for four beats, so they only fill the bar when
        // beatsPerBar is 4, as it is in both songs.
        double b = double(bar * size_t(song.beatsPerBar));
        Chord c = chords[bar];
        int third = c.minor ? 3 : 4;
        // Close voicing around middle C.
        for (int iv : {0, third, 7}) {
            int n = c.root + iv;
            // Lifts low chord tones by octaves until they reach 57. The roots of both songs are 60
            // or higher, so their chords keep the written order.
            while (n < 57)
                n += 12;
            song.notes.push_back({b, 4, double(n), Instrument::Pad, bouncy ? 0.035f : 0.05f});
        }
        int bass = c.root;
        // Brings the root down by octaves into the bass range: 60 becomes 36, 67 becomes 43 and 70
        // becomes 46.
        while (bass > 47)
            bass -= 12;
        if (bouncy) {
            // The bass jumps between the root and its octave on each beat, while the mallets below
            // answer on the off-beats with the third and the fifth.
            for (int k = 0; k < 4; ++k)
                song.notes.push_back({b + k, 0.9, double(bass + (k % 2 ? 12 : 0)), Instrument::Bass, 0.3f});
            for (int k = 0; k < 4; ++k)
                song.notes.push_back(
                    {b + k + 0.5, 0.5, double(c.root + (k % 2 ? 7 : third) + 12), Instrument::Mallet, 0.1f});
            // Kicks fall on the first and third beat. The shaker runs in half beats and is louder
            // on the off-beats, which gives the bounce.
            song.notes.push_back({b, 0.5, 0, Instrument::Kick, 0.35f});
            song.notes.push_back({b + 2, 0.5, 0, Instrument::Kick, 0.3f});
            for (int k = 0; k < 8; ++k)
                song.notes.push_back({b + k * 0.5, 0.25, 0, Instrument::Shaker, k % 2 ? 0.05f : 0.025f});
        } else {
            // The calm version has only two bass notes to a bar, the root and then the fifth above
            // it.
            song.notes.push_back({b, 2, double(bass), Instrument::Bass, 0.3f});
            song.notes.push_back({b + 2, 2, double(bass + 7), Instrument::Bass, 0.22f});
            // Semitones above the root, eight half-beat steps to fill the bar. The highest step is
            // the third, one octave up.
            const int arp[] = {0, 7, 12, 7, third + 12, 7, 12, 7};
            for (int k = 0; k < 8; ++k)
                song.notes.push_back(
                    {b + k * 0.5, 0.5, double(c.root + 12 + arp[k]), Instrument::Mallet, 0.09f});
        }
    }
}

Synth HomeMusic() {
    // C major, about 96 beats a minute, twelve bars: thirty seconds of calm.
    Song song{13781, 4, {}};
    std::vector<Chord> chords = {{60, false}, {67, false}, {69, true}, {65, false}, {60, false}, {67, false},
                                 {65, false}, {67, false}, {69, true}, {65, false}, {60, false}, {67, false}};
    // A note's index in the list is part of its render seed, so adding the layers in another order
    // would change the random details of the notes.
    AddChordLayers(song, chords, false);
    // Has no length and is never written out; it only supplies random numbers for the melody.
    Synth rng(0, kRate, 100);
    AddMelody(song, rng, chords, 60, 67, 83, Instrument::Bell, 0.22f);
    return RenderLoop(song, 100, 0.35f);
}

Synth GameMusic() {
    // F major, about 112 beats a minute, sixteen bars: light and bouncy under the puzzles.
    Song song{11812, 4, {}};
    std::vector<Chord> chords = {{65, false}, {60, false}, {62, true},  {70, false}, {65, false}, {60, false},
                                 {70, false}, {60, false}, {62, true},  {70, false}, {65, false}, {60, false},
                                 {67, true},  {70, false}, {60, false}, {60, false}};
    AddChordLayers(song, chords, true);
    Synth rng(0, kRate, 101);
    // The lead moves between 72 and 86, above the pad chords' roots, and is softer than the bells
    // of the home music.
    AddMelody(song, rng, chords, 65, 72, 86, Instrument::Lead, 0.16f);
    return RenderLoop(song, 101, 0.25f);
}

struct Clip {
    const char* name;
    // A plain function pointer without parameters, so Popup, which takes a flag, needs the two
    // small wrappers below.
    Synth (*make)();
    const char* what;
};

Synth PopupOpen() {
    return Popup(true);
}
Synth PopupClose() {
    return Popup(false);
}

// Listed in the order of the sound kinds (0 to 28).
const Clip kClips[] = {
    {"Backgound", HomeMusic, "home-screen music: calm C-major loop of bells, mallet arpeggios, pad and bass"},
    {"Game", GameMusic, "in-level music: light F-major loop with bouncy bass, soft lead, kick and shaker"},
    {"Win", Win, "level won: rising arpeggio into a bright held chord with sparkles"},
    {"Result", Result, "result panel: bell \"ta-da\""},
    {"PopupOpen", PopupOpen, "panel opens: short upward pop"},
    {"PopupClose", PopupClose, "panel closes: short downward pop"},
    {"Meo", Meo, "cat meow"},
    {"Through", Through, "whoosh of something passing through"},
    {"TrueAnswer", TrueAnswer, "right answer: bright two-step mallet chime"},
    {"FalseAnswer", FalseAnswer, "wrong answer: low falling buzz \"uh-oh\""},
    {"Connect", Connect, "snap into place: click and a quick high blip"},
    {"Cooldown", Cooldown, "countdown: twelve tick-tocks over exactly 3 s, the last second louder"},
    {"Ding", Ding, "single bell ding"},
    {"Pubble", Pubble, "three bubbles popping"},
    {"BabyChicken", BabyChicken, "chick peeping three times"},
    {"OcClock", OcClock, "clock: mechanism clicks, then ding-dong strike"},
    {"Eat", Eat, "two crunchy bites"},
    {"GirlLaugh", GirlLaugh, "light laugh \"hee-ha-ha-ha-ha\""},
    {"Bomber", Bomber, "falling bomb whistle ending in a thump"},
    {"GetCoin", GetCoin, "coin pick-up: two-note square chirp"},
    {"Broken", Broken, "breaking glass: crack and scattering shards"},
    {"ZombieStart", ZombieStart, "zombie groan rising and falling"},
    {"ZombieDie", ZombieDie, "zombie's falling groan and a body thud"},
    {"Explode", Explode, "explosion: noise burst, low rumble, crackle"},
    {"Pong", Pong, "ping-pong hit"},
    {"Draw", Draw, "pencil scribbling strokes"},
    {"Blink", Blink, "twinkle: four quick high bells"},
    {"StampClip", StampClip, "rubber stamp thunk"},
    {"FoundWarning", FoundWarning, "found-it alert: two-tone beeps"},
};

} // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets/sounds";
    std::string readme =
        "# Sounds\n\nSynthesised by `tools/soundgen` (run `build/tools/soundgen/soundgen assets/sounds`"
        " to remake them). 16-bit mono PCM at 22050 Hz; one clip per sound kind, named after"
        " the kind. The two music tracks loop seamlessly.\n\n"
        "| file | seconds | sound |\n|---|---|---|\n";
    double total = 0;
    size_t bytes = 0;
    for (const Clip& clip : kClips) {
        Synth s = clip.make();
        std::string path = dir + "/" + clip.name + ".wav";
        // The first clip that cannot be written ends the run. Clips before it stay on disk, and
        // the README is left as it was.
        if (!s.WriteWav(path)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        char line[512];
        std::snprintf(line, sizeof line, "| %s.wav | %.3f | %s |\n", clip.name, s.Seconds(), clip.what);
        readme += line;
        std::printf("%-16s %7.3f s\n", clip.name, s.Seconds());
        total += s.Seconds();
        // A WAV header of 44 bytes plus two bytes for each 16-bit sample.
        bytes += 44 + s.Samples().size() * 2;
    }
    // Written only after the last clip has succeeded, so its table covers the complete set.
    std::ofstream(dir + "/README.md") << readme;
    std::printf("%zu clips, %.1f s, %.2f MB\n", std::size(kClips), total, bytes / 1e6);
    return 0;
}
