#pragma once

#include <cstdint>

namespace platform {

/// The game's random source: one seedable stream (`--seed`), so a seeded run repeats exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    /// Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max] (inclusive, as the phone engine's float range).
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float value();
    /// Raw 64 random bits.
    static uint64_t Next();
};

}  // namespace platform
