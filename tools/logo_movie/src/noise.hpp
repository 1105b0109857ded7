// Deterministic hashing and gradient noise for the logo frames.
// Everything here is integer-hash based so that every machine renders
// the same pixels from the same seed.
#pragma once

#include <cmath>
#include <cstdint>

namespace logo {

inline std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t hash3(std::int32_t a, std::int32_t b, std::uint32_t seed) {
    return hash32(static_cast<std::uint32_t>(a) * 0x9e3779b1U ^
                  hash32(static_cast<std::uint32_t>(b) * 0x85ebca77U ^ seed));
}

// Uniform value in [0, 1) for a particle index and a property slot.
inline float rand01(std::uint32_t index, std::uint32_t slot, std::uint32_t seed) {
    return static_cast<float>(hash3(static_cast<std::int32_t>(index),
                                    static_cast<std::int32_t>(slot), seed) >> 8) /
           16777216.0f;
}

inline float smoothstep(float e0, float e1, float x) {
    float t = (x - e0) / (e1 - e0);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

inline float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// 2D gradient noise in roughly [-1, 1].
inline float gradNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float rx = x - fx;
    const float ry = y - fy;
    auto corner = [&](std::int32_t cx, std::int32_t cy, float dx, float dy) {
        const float a = static_cast<float>(hash3(ix + cx, iy + cy, seed) & 0xffffU) *
                        (6.28318530718f / 65536.0f);
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    const float ux = rx * rx * rx * (rx * (rx * 6.0f - 15.0f) + 10.0f);
    const float uy = ry * ry * ry * (ry * (ry * 6.0f - 15.0f) + 10.0f);
    const float n00 = corner(0, 0, rx, ry);
    const float n10 = corner(1, 0, rx - 1.0f, ry);
    const float n01 = corner(0, 1, rx, ry - 1.0f);
    const float n11 = corner(1, 1, rx - 1.0f, ry - 1.0f);
    const float nx0 = n00 + (n10 - n00) * ux;
    const float nx1 = n01 + (n11 - n01) * ux;
    return 1.41421356f * (nx0 + (nx1 - nx0) * uy);
}

// Three octaves of gradient noise, roughly [-1, 1].
inline float fbm(float x, float y, std::uint32_t seed) {
    return 0.6f * gradNoise(x, y, seed) + 0.3f * gradNoise(2.03f * x, 2.03f * y, seed + 17U) +
           0.1f * gradNoise(4.1f * x, 4.1f * y, seed + 41U);
}

}  // namespace logo
