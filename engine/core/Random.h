#pragma once

#include <array>
#include <cstdint>

namespace eng {

// The one random source of the game. Seeded runs repeat exactly: the draws use our own
// arithmetic on a fixed generator, not the library's distributions, whose output differs between
// implementations.
class Random {
  public:
    static void seed(std::uint64_t seed);
    static float value();                 // uniform in [0, 1]
    static float range(float a, float b); // uniform in [a, b]
    static int range(int a, int b);       // whole number in [a, b], both ends included

    // The generator's whole state, so a run can be resumed from any moment (replays).
    using State = std::array<std::uint64_t, 4>;
    static State state();
    static void restore(const State& state);
};

} // namespace eng
