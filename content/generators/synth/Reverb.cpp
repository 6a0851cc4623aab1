/*
 * Adds a room's echo to a signal in two stages. The input feeds eight parallel damped delay lines,
 * their sum runs through four allpasses in series, and the result is blended with the dry sound.
 * Delay lines are created anew for every call, so nothing rings on from one call to the next.
 */
#include "content/generators/synth/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

constexpr std::array<int, 8> kCombDelays{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassDelays{556, 441, 341, 225};

int scaled(int delay, float size) {
    // At least one sample, since the lines are indexed modulo their length.
    return std::max(1, static_cast<int>(std::lround(delay * size)));
}

Signal combBank(const Signal& input, const Space& space) {
    Signal out(input.size(), 0.0f);
    for (int delay : kCombDelays) {
        Signal line(static_cast<size_t>(scaled(delay, space.size)), 0.0f);
        size_t pos = 0;
        float filtered = 0.0f;
        for (size_t i = 0; i < input.size(); ++i) {
            float delayed = line[pos];
            // A one-pole low-pass inside the loop: its steady gain is 1, so feedback must stay
            // below 1 for the tail to die away.
            filtered = delayed * (1 - space.damping) + filtered * space.damping;
            line[pos] = input[i] + filtered * space.feedback;
            pos = (pos + 1) % line.size();
            out[i] += delayed;
        }
    }
    return out;
}

void allpass(Signal& signal, int delay) {
    constexpr float gain = 0.5f;
    Signal line(static_cast<size_t>(delay), 0.0f);
    size_t pos = 0;
    for (float& s : signal) {
        float delayed = line[pos];
        // Stored before `s` is overwritten, as both lines need the input. A lone 1 comes out as
        // -0.5, then 1, 0.5, 0.25, one delay apart.
        line[pos] = s + delayed * gain;
        s = delayed - s * gain;
        pos = (pos + 1) % line.size();
    }
}

} // namespace

Signal reverberate(const Signal& dry, const Space& space) {
    Signal wet = combBank(dry, space);
    for (int delay : kAllpassDelays) {
        allpass(wet, scaled(delay, space.size));
    }
    // The comb bank sums eight lines; averaging them puts the tail's energy close to the dry sound's.
    constexpr float bankGain = 0.125f;
    Signal out(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) {
        out[i] = dry[i] * (1 - space.wet) + wet[i] * bankGain * space.wet;
    }
    return out;
}

} // namespace synth
