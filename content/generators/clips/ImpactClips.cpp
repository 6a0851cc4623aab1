#include "content/generators/clips/Clips.h"

#include "content/generators/synth/Biquad.h"
#include "content/generators/synth/Random.h"
#include "content/generators/synth/Reverb.h"

#include <cmath>
#include <vector>

namespace clips {

using namespace synth;

namespace {

constexpr Space kPitchside{0.7f, 0.6f, 0.5f, 0.12f};

// One resonance of a struck object: a sine that rings down.
struct Mode {
    float hz;
    float gain;
    float tau; // seconds for the ring to fall to 1/e
};

Signal modes(float seconds, const std::vector<Mode>& list) {
    Signal out = silence(seconds);
    for (const Mode& m : list) {
        for (size_t i = 0; i < out.size(); ++i) {
            float t = static_cast<float>(i) / kSampleRate;
            out[i] += m.gain * std::sin(kTwoPi * m.hz * t) * decay(t, m.tau);
        }
    }
    return out;
}

// The contact itself: a very short filtered noise burst.
Signal click(float tau, Biquad filter, float gain, Random& rng) {
    Signal out = silence(tau * 8);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        out[i] = filter.process(rng.noise()) * decay(t, tau) * gain;
    }
    return out;
}

// A membrane-like thump whose pitch drops as the contact ends (foot or ball on leather).
Signal thump(float seconds, float fromHz, float toHz, float sweepTau, float tau) {
    Signal out = silence(seconds);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        phase += (toHz + (fromHz - toHz) * decay(t, sweepTau)) / kSampleRate;
        out[i] = std::sin(kTwoPi * phase) * decay(t, tau);
    }
    return out;
}

} // namespace

Signal kick() {
    Random rng(201);
    Signal out = thump(0.35f, 190.0f, 58.0f, 0.018f, 0.07f);
    mixInto(out, modes(0.1f, {{420.0f, 0.35f, 0.014f}, {730.0f, 0.15f, 0.009f}}), 0.0f);
    mixInto(out, click(0.0025f, Biquad::bandPass(2200.0f, 0.8f), 1.6f, rng), 0.0f);
    return reverberate(out, kPitchside);
}

Signal postHit() {
    Random rng(202);
    // Partials of a free bar (1 : 2.76 : 5.40 : 8.93), each doubled with a slight detune so the ring beats.
    constexpr float f = 520.0f;
    std::vector<Mode> ring;
    const Mode bar[] = {
        {1.0f, 1.0f, 0.45f}, {2.756f, 0.6f, 0.35f}, {5.404f, 0.35f, 0.22f}, {8.933f, 0.2f, 0.12f}};
    for (const Mode& m : bar) {
        ring.push_back({f * m.hz, m.gain * 0.6f, m.tau});
        ring.push_back({f * m.hz * 1.0035f, m.gain * 0.4f, m.tau * 0.9f});
    }
    Signal out = modes(1.5f, ring);
    mixInto(out, thump(0.15f, 160.0f, 110.0f, 0.01f, 0.03f), 0.0f, 0.5f);
    mixInto(out, click(0.002f, Biquad::highPass(2500.0f), 1.2f, rng), 0.0f);
    return reverberate(out, kPitchside);
}

Signal unitHit() {
    Random rng(203);
    Signal out = modes(
        0.14f,
        {{690.0f, 0.5f, 0.018f}, {1830.0f, 0.8f, 0.012f}, {2960.0f, 0.5f, 0.008f}, {4370.0f, 0.3f, 0.005f}});
    mixInto(out, click(0.0015f, Biquad::bandPass(3500.0f, 0.9f), 1.5f, rng), 0.0f);
    return reverberate(out, kPitchside);
}

Signal ballHit() {
    Random rng(204);
    Signal out = thump(0.25f, 330.0f, 230.0f, 0.012f, 0.04f);
    mixInto(out, modes(0.1f, {{560.0f, 0.3f, 0.02f}, {1240.0f, 0.12f, 0.01f}}), 0.0f);
    mixInto(out, click(0.0018f, Biquad::lowPass(4500.0f), 1.0f, rng), 0.0f);
    return reverberate(out, kPitchside);
}

} // namespace clips
