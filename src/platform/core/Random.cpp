/*
 * Produces the integer and float draws from one 64-bit state, with forced values served first by
 * Range and without advancing that state.
 */
#include "platform/core/Random.h"

namespace platform {

Random& Random::Main() {
    static Random r;
    return r;
}

void Random::Seed(uint64_t seed) {
    state_ = seed ? seed : 0x9E3779B97F4A7C15ull;
    forced_.clear();
}

uint64_t Random::Next() {
    // splitmix64: small, fast and good enough for a game's draws.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (!forced_.empty()) {
        int v = forced_.front();
        forced_.pop_front();
        return v;
    }
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range does not fit an int. Range(3, 7) has span 4,
    // remainders 0 to 3, and so gives 3 to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace platform
