#pragma once

#include <cstdint>

namespace eng {

/// The game's one source of random draws, so a seed makes a run repeatable. The arithmetic is our
/// own (not std distributions) so sequences match across standard libraries.
class Random {
public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1).
    static float Value();
    static uint64_t NextU64();
};

} // namespace eng
