#pragma once
// The seedable pseudo-random generator the game draws from. Scripts can
// force the next draws (a headless run decides the weather, say).
#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

class Random {
public:
    static Random& Main();
    void Seed(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); a forced value comes back as it is.
    int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1).
    float Value();
    void ForceNext(int value) { forced_.push_back(value); }

private:
    uint64_t Next();
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
    std::deque<int> forced_;
};

}  // namespace platform
