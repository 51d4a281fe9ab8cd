#pragma once
// The one random source of the game. Seeded from the command line so that a headless run repeats exactly.
//
// The generator is the standard 64-bit Mersenne Twister, whose output the C++ standard fixes bit for bit;
// the mapping to ranges is done here rather than by the standard distributions, which differ between
// standard libraries, so a seed gives the same game on the desktop and on the phones.
#include <cstdint>
#include <random>
#include <utility>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive (drawing nothing) when the range
    // is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);  // <= 2^32
        // Multiply-high on 32 random bits, rejecting the few values that would favour low results.
        const uint64_t threshold = (uint64_t{1} << 32) % span;
        for (;;) {
            const uint64_t m = (gen_() >> 32) * span;
            if ((m & 0xffffffffu) >= threshold) return static_cast<int32_t>(minInclusive + static_cast<int64_t>(m >> 32));
        }
    }
    // Uniform float in [a, b], both ends included (either order); returns a when a == b.
    float Range(float a, float b) {
        if (a == b) return a;
        if (b < a) std::swap(a, b);
        const double u = static_cast<double>(gen_() >> 40) / static_cast<double>((1u << 24) - 1);  // [0, 1]
        const float x = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * u);
        return x < a ? a : (x > b ? b : x);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace platform
