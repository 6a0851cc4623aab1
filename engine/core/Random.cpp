#include "engine/core/Random.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

// splitmix64 seeding + xoshiro256** stepping: small, fast and fully specified.
struct Generator {
    std::uint64_t s[4]{};

    void seed(std::uint64_t seedValue) {
        for (auto& word : s) {
            // The odd increment gives the four words different inputs and the mixing is
            // invertible, so at most one word is 0; an all-zero state would yield 0 forever.
            seedValue += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seedValue;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t next() {
        std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Generator& generator() {
    static Generator g = [] {
        Generator fresh;
        fresh.seed(0);
        return fresh;
    }();
    return g;
}

} // namespace

void Random::seed(std::uint64_t seedValue) {
    generator().seed(seedValue);
}

Random::State Random::state() {
    const auto& words = generator().s;
    return {words[0], words[1], words[2], words[3]};
}

void Random::restore(const State& state) {
    std::copy(state.begin(), state.end(), generator().s);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can be drawn
    auto bits = static_cast<std::uint32_t>(generator().next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float a, float b) {
    // a + (b - a) * 1 can round past b
    return std::clamp(a + (b - a) * value(), std::min(a, b), std::max(a, b));
}

int Random::range(int a, int b) {
    if (b < a) {
        std::swap(a, b);
    }
    // Computed in 64 bits because the full int range has 2^32 values. For -2 and 3 the span is 6,
    // so remainders 0 to 5 give -2 to 3.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<std::int64_t>(generator().next() % span));
}

} // namespace eng
