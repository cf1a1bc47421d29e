/*
 * A single unlocked generator feeds every draw. It starts from the clock, so runs differ until
 * Seed is called; after that the same calls in the same order repeat the same values.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace eng {

namespace {
// xoshiro256** with splitmix64 seeding.
struct State {
    uint64_t s[4];
    State() { Init(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }
    // Spreads any seed, even 0, over four mixed words; an all-zero state would yield zeros
    // forever.
    void Init(uint64_t seed) {
        for (auto& v : s) {
            seed += 0x9e3779b97f4a7c15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            v = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
State& St() {
    static State st;
    return st;
}
} // namespace

void Random::Seed(uint64_t seed) {
    St().Init(seed);
}
uint64_t Random::NextU64() {
    return St().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, because the difference of two ints can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>((NextU64() >> 40) * (1.0 / 16777216.0));
}

float Random::Range(float min, float max) {
    double u = static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740991.0); // [0, 1]
    return static_cast<float>(min + (max - min) * u);
}

} // namespace eng
