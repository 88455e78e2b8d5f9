/*
 * Draws all random numbers from one static State, seeded by default on first use and restarted by
 * InitState. Every generated number advances that shared stream, so a seed repeats a run only
 * while the calls keep their order.
 */
#include "platform/kernel/Random.h"

namespace platform {
namespace {

// splitmix64 seeds xoshiro256**: fast, and identical on every platform and compiler.
struct State {
    uint64_t seed = 0x5eed;
    uint64_t s[4] = {};
    State() { Seed(seed); }
    void Seed(uint64_t value) {
        seed = value;
        uint64_t x = value;
        for (uint64_t& w : s) {
            x += 0x9e3779b97f4a7c15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            w = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
    uint64_t Next() {
        // The output and t both need s[1] as it was before the mixing below overwrites it.
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    S().Seed(seed);
}
uint64_t Random::Seed() {
    return S().seed;
}
uint64_t Random::Next() {
    return S().Next();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span: for a span of 6 it is UINT64_MAX - 3, so only the top four raw
    // values are drawn again.
    uint64_t r;
    do
        r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give
    // exactly 1.0.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace platform
