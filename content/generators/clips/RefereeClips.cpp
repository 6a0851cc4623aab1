/*
 * Synthesises whistle signals as a row of blasts, each a wobbling tone mixed with filtered noise.
 * The public functions give a list of lengths, a gap and a fixed seed to one helper, which mixes
 * the blasts onto a timeline and then adds reverb to the whole. One random generator runs through
 * all the blasts of a signal, so changing one length also changes the noise in those that follow.
 */
#include "content/generators/clips/Clips.h"

#include "content/generators/synth/Biquad.h"
#include "content/generators/synth/Random.h"
#include "content/generators/synth/Reverb.h"

#include <algorithm>
#include <cmath>

namespace clips {

using namespace synth;

namespace {

constexpr Space kOpenPitch{0.9f, 0.72f, 0.4f, 0.18f};

// A pea whistle: the pea spinning in the chamber chops the air, which gives the warble (a fast
// amplitude and slight pitch modulation) on top of a bright tone and breath noise.
Signal blast(float seconds, Random& rng) {
    Signal out = silence(seconds);
    constexpr float tone = 2950.0f;
    float trillHz = rng.uniform(30.0f, 36.0f);
    Biquad breath = Biquad::bandPass(tone, 7.0f);
    Biquad air = Biquad::highPass(5000.0f);
    float phase = 0, trill = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float left = seconds - t;
        float attack = std::min(1.0f, t / 0.025f);
        float release = std::min(1.0f, left / 0.04f);
        float scoop = 0.93f + 0.07f * std::min(1.0f, t / 0.04f) - 0.04f * (1.0f - release);
        // The trill is summed sample by sample, so its random 5% jitter bends the rate without
        // making the phase jump.
        trill += trillHz * (1.0f + 0.05f * rng.noise()) / kSampleRate;
        float chop = 0.5f + 0.5f * std::sin(kTwoPi * trill);
        float hz = tone * scoop * (1.0f + 0.012f * chop);
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        float voice = std::sin(kTwoPi * phase) + 0.12f * std::sin(2 * kTwoPi * phase) +
                      0.04f * std::sin(3 * kTwoPi * phase);
        float n = rng.noise();
        float body = voice * (1.0f - 0.45f * chop) + 0.5f * breath.process(n) + 0.04f * air.process(n);
        out[i] = body * attack * release;
    }
    return out;
}

Signal blasts(std::initializer_list<float> lengths, float gap, std::uint64_t seed) {
    Random rng(seed);
    Signal out;
    float at = 0.02f;
    for (float length : lengths) {
        mixInto(out, blast(length, rng), at);
        at += length + gap;
    }
    // Here at is one gap past the last blast, so the gap comes off again: for whistleStart the
    // silence runs from 0.62 s to 0.97 s.
    mixInto(out, silence(0.35f), at - gap);
    return reverberate(out, kOpenPitch);
}

} // namespace

Signal whistleStart() {
    return blasts({0.24f, 0.24f}, 0.12f, 101);
}

Signal whistleFinish() {
    return blasts({0.28f, 0.28f, 1.15f}, 0.16f, 102);
}

} // namespace clips
