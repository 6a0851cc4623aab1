#pragma once

#include <cstdint>

namespace synth {

// Seeded generator (splitmix64): every clip draws from its own fixed seed, so a build writes the same bytes.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    float uniform(float low, float high) { return low + (high - low) * uniform(); }
    // White noise sample in [-1, 1).
    float noise() { return uniform(-1.0f, 1.0f); }
    // Roughly normal (sum of four uniforms), unit standard deviation.
    float gaussian() { return (uniform() + uniform() + uniform() + uniform() - 2.0f) * 1.7320508f; }

  private:
    std::uint64_t state_;
};

} // namespace synth
