/*
 * Synthesises the short sounds of the screens from a few building blocks: bell and brass tones,
 * filtered noise, pitch sweeps and a buzz. Each clip places its blocks on a timeline in seconds
 * with mixInto, then adds one of two reverbs as the last step. Levels inside a clip only set the
 * balance between its layers, since the recipe's peak decides the finished loudness. Clips that
 * use noise seed their own generator, so one can be retuned without disturbing another.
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

constexpr Space kRoom{0.5f, 0.65f, 0.45f, 0.15f};
constexpr Space kHall{1.1f, 0.82f, 0.35f, 0.28f};

// Runs from 0 to just under 1, as i stops before n.
float progress(size_t i, size_t n) {
    return static_cast<float>(i) / static_cast<float>(n);
}

// A small bell: a bright partial series with a slightly stretched top, which reads as metal.
Signal chime(float hz, float tau, float seconds) {
    Signal out = silence(seconds);
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.18f};
    const float gains[] = {1.0f, 0.35f, 0.12f, 0.18f};
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
            // Higher partials die sooner: with tau 0.1 s the fourth has only 0.025 s, so the bell
            // starts bright and mellows into its fundamental.
            sum += gains[k] * std::sin(kTwoPi * hz * ratios[k] * t) * decay(t, tau / (1.0f + k));
        }
        out[i] = sum * std::min(1.0f, t / 0.002f);
    }
    return out;
}

// A brass note: harmonics that grow brighter as the note swells, with vibrato on long notes.
Signal brass(float hz, float seconds, float detune) {
    // The extra 0.1 s holds the release, which starts at `seconds` and takes 0.08 s. Without it
    // the note would be cut off at full level.
    Signal out = silence(seconds + 0.1f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float swell = std::min(1.0f, t / 0.04f) * std::clamp((seconds - t) / 0.08f + 1.0f, 0.0f, 1.0f);
        // Vibrato fades in between 0.25 and 0.5 s, so the 0.1 s notes of a run stay straight.
        float vibratoIn = std::clamp((t - 0.25f) * 4.0f, 0.0f, 1.0f);
        float vibrato = 0.006f * std::sin(kTwoPi * 5.2f * t) * vibratoIn;
        phase += hz * (1.0f + detune + vibrato) / kSampleRate;
        // Dropping whole turns keeps the phase small and precise, and is inaudible because each
        // harmonic is a whole multiple of it.
        phase -= std::floor(phase);
        float sum = 0;
        for (int k = 1; k <= 12; ++k) {
            // The swell also sets the brightness: the exponent goes from -2.6 when quiet to -1.2
            // at full level, lifting the second harmonic from about 0.16 to 0.44 of the first.
            sum += std::sin(kTwoPi * phase * k) * std::pow(static_cast<float>(k), -(2.6f - 1.4f * swell));
        }
        out[i] = sum * swell;
    }
    return out;
}

// Air moved by something flat: noise through a band that sweeps, loudest towards the end.
Signal whoosh(float seconds, float fromHz, float toHz, Random& rng) {
    Signal out = silence(seconds);
    Biquad filter;
    for (size_t i = 0; i < out.size(); ++i) {
        float u = progress(i, out.size());
        // The filter is retuned every 32 samples rather than on each one, and on the first pass
        // before any noise goes through it. The sweep is even in pitch, not in hertz: halfway from
        // 600 to 3200 Hz it stands near 1386 Hz.
        if (i % 32 == 0) {
            filter.setBandPass(fromHz * std::pow(toHz / fromHz, u), 1.3f);
        }
        // The power bends the half sine so that it peaks about 31% of the way through; it is zero
        // at the start and returns to near zero at the end.
        float env = std::sin(0.5f * kTwoPi * std::pow(u, 0.6f));
        out[i] = filter.process(rng.noise()) * env * env;
    }
    return out;
}

// The filter comes by value, so each burst runs its own copy of it.
Signal burst(float seconds, float tau, Biquad filter, Random& rng) {
    Signal out = silence(seconds);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = filter.process(rng.noise()) * decay(static_cast<float>(i) / kSampleRate, tau);
    }
    return out;
}

// The pitch closes in on toHz exponentially: from 1150 to 650 Hz with sweepTau 0.01 s, it is near
// 834 Hz after 10 ms. A 1 ms attack softens the start.
Signal sweep(float seconds, float fromHz, float toHz, float sweepTau, float tau) {
    Signal out = silence(seconds);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        phase += (toHz + (fromHz - toHz) * decay(t, sweepTau)) / kSampleRate;
        out[i] = std::sin(kTwoPi * phase) * decay(t, tau) * std::min(1.0f, t / 0.001f);
    }
    return out;
}

// Two slightly detuned low sawtooths: the beating makes the buzz sound wrong on purpose.
Signal buzz(float seconds) {
    Signal out = silence(seconds);
    Biquad filter = Biquad::lowPass(1100.0f, 0.8f);
    float a = 0, b = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // The saws are 6.5 Hz apart, so a 0.15 s buzz holds about one full beat.
        a += 110.0f / kSampleRate;
        b += 116.5f / kSampleRate;
        a -= std::floor(a);
        b -= std::floor(b);
        float env = std::min(1.0f, t / 0.008f) * std::min(1.0f, (seconds - t) / 0.03f);
        out[i] = filter.process((2 * a - 1) + (2 * b - 1)) * env;
    }
    return out;
}

} // namespace

Signal coin() {
    Random rng(401);
    Signal out = chime(1568.0f, 0.1f, 0.7f);
    // The second bell is a fifth above the first and enters 75 ms later, together with the noise
    // that gives it sparkle.
    mixInto(out, chime(2349.0f, 0.22f, 0.8f), 0.075f, 0.9f);
    mixInto(out, burst(0.25f, 0.04f, Biquad::highPass(7000.0f), rng), 0.075f, 0.25f);
    return reverberate(out, kRoom);
}

Signal tap() {
    Random rng(402);
    Signal out = sweep(0.09f, 1150.0f, 650.0f, 0.01f, 0.014f);
    mixInto(out, burst(0.01f, 0.0012f, Biquad::bandPass(3200.0f, 1.0f), rng), 0.0f, 0.5f);
    return reverberate(out, kRoom);
}

Signal card() {
    Random rng(403);
    Signal out = whoosh(0.24f, 600.0f, 3200.0f, rng);
    // The slap and its low knock land 20 ms before the whoosh ends, so movement and contact join
    // without a gap.
    mixInto(out, burst(0.03f, 0.004f, Biquad::bandPass(3000.0f, 1.2f), rng), 0.22f, 1.2f);
    mixInto(out, sweep(0.08f, 260.0f, 170.0f, 0.01f, 0.014f), 0.22f, 0.6f);
    mixInto(out, silence(0.15f), 0.3f);
    return reverberate(out, kRoom);
}

Signal refusal() {
    Signal out = buzz(0.15f);
    // The second buzz starts 60 ms after the first ends. The silence after it carries the clip on
    // to 0.46 s.
    mixInto(out, buzz(0.15f), 0.21f);
    mixInto(out, silence(0.1f), 0.36f);
    return reverberate(out, kRoom);
}

Signal xpRise() {
    // Chimes climbing a major scale while the experience bar fills (about 2 s).
    const float scale[] = {523.25f, 587.33f, 659.26f, 698.46f, 783.99f, 880.0f, 987.77f, 1046.5f};
    Signal out;
    for (int n = 0; n < 8; ++n) {
        // Notes start 0.22 s apart, the last at 1.54 s, and their gain climbs from 0.5 to 0.92
        // along with the pitch.
        mixInto(out, chime(scale[n], 0.12f, 0.4f), 0.22f * static_cast<float>(n), 0.5f + 0.06f * n);
    }
    return reverberate(out, kRoom);
}

Signal goalBanner() {
    Random rng(405);
    // A rising major arpeggio that lands on a held chord, two players slightly apart in tune.
    const float run[] = {392.0f, 523.25f, 659.26f};
    Signal out;
    for (int n = 0; n < 3; ++n) {
        mixInto(out, brass(run[n], 0.1f, 0.0f), 0.12f * n, 1.0f);
        // The second player comes in 6 ms late and 0.4% sharp, which thickens the note without
        // sounding like an echo.
        mixInto(out, brass(run[n], 0.1f, 0.004f), 0.12f * n + 0.006f, 0.6f);
    }
    // One more 0.12 s step after the three run notes, so the chord arrives in rhythm. It moves
    // with the run's spacing.
    constexpr float held = 0.36f;
    mixInto(out, brass(784.0f, 0.8f, 0.0f), held, 1.0f);
    mixInto(out, brass(659.26f, 0.8f, 0.003f), held, 0.55f);
    mixInto(out, brass(523.25f, 0.8f, -0.002f), held, 0.5f);
    mixInto(out, brass(261.63f, 0.8f, 0.0f), held, 0.45f);
    mixInto(out, burst(1.3f, 0.35f, Biquad::highPass(5500.0f), rng), held, 0.12f);
    return reverberate(out, kHall);
}

} // namespace clips
