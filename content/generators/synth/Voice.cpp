/*
 * Sings a line of voice points by passing a sawtooth and noise through three resonators. at()
 * interpolates the line once per control block, and sing() uses those values to retune the filters
 * and drive the source for the next 32 samples. Phase, drift and filter state carry over between
 * blocks, so samples have to be made in order. Random draws start phases, pitch drift, cycle
 * jitter and noise from one generator.
 */
#include "content/generators/synth/Voice.h"

#include "content/generators/synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr int kControlBlock = 32;
constexpr float kBandwidth1 = 90.0f, kBandwidth2 = 120.0f, kBandwidth3 = 170.0f;
constexpr float kGain2 = 1.0f, kGain3 = 0.7f;

// Removes the step discontinuity of a naive sawtooth (polyBLEP), which would otherwise alias audibly.
float blep(float phase, float step) {
    // `step` is the phase advance per sample, and only the samples next to the wrap are corrected.
    // The result is +1 just before the wrap and -1 just after, so subtracting it brings both sides
    // of the jump to 0.
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step) {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct Interpolated {
    float pitch, level, breath, hiss;
    Formants formants;
};

Interpolated at(const std::vector<VoicePoint>& line, size_t& segment, float t) {
    // `segment` only moves forward, so calls must come with rising t. It stops at the last pair of
    // points, which needs a line of at least two.
    while (segment + 2 < line.size() && line[segment + 1].time <= t) {
        ++segment;
    }
    const VoicePoint& a = line[segment];
    const VoicePoint& b = line[segment + 1];
    float span = b.time - a.time;
    // Times outside the pair hold the nearer point; a pair at the same time takes the second one,
    // avoiding a division by zero.
    float u = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
    auto mix = [u](float x, float y) { return x + (y - x) * u; };
    // Pitch glides by ratio, so it must be positive: halfway from 200 to 400 Hz is about 283, not
    // 300.
    return {a.pitch * std::pow(b.pitch / a.pitch, u),
            mix(a.level, b.level),
            mix(a.breath, b.breath),
            mix(a.hiss, b.hiss),
            {mix(a.formants.f1, b.formants.f1), mix(a.formants.f2, b.formants.f2),
             mix(a.formants.f3, b.formants.f3)}};
}

} // namespace

Formants formantsOf(Vowel vowel) {
    switch (vowel) {
    case Vowel::A: return {750, 1200, 2600};
    case Vowel::E: return {520, 1800, 2550};
    case Vowel::I: return {320, 2250, 3000};
    case Vowel::O: return {520, 880, 2500};
    case Vowel::U: return {340, 780, 2300};
    }
    return {500, 1500, 2500};
}

Signal sing(const std::vector<VoicePoint>& line, const Singer& singer, Random& rng) {
    if (line.size() < 2) {
        return {};
    }
    Signal out(static_cast<size_t>(sampleCount(line.back().time)), 0.0f);
    Biquad f1, f2, f3;
    Biquad hissFilter = Biquad::highPass(3800.0f, 0.9f);
    float tiltCoeff = std::exp(-kTwoPi * singer.brightness / kSampleRate);
    float tilt = 0, drift = 0, driftTarget = 0, cycleJitter = 0, phase = rng.uniform();
    float vibratoPhase = rng.uniform(0, kTwoPi);
    size_t segment = 0;
    Interpolated p{};
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        if (i % kControlBlock == 0) {
            p = at(line, segment, t);
            float s = singer.formantScale;
            // Centre divided by bandwidth is the filter's Q, so the bandwidth in Hz stays fixed as
            // the formant moves.
            f1.setBandPass(p.formants.f1 * s, p.formants.f1 * s / kBandwidth1);
            f2.setBandPass(p.formants.f2 * s, p.formants.f2 * s / kBandwidth2);
            f3.setBandPass(p.formants.f3 * s, p.formants.f3 * s / kBandwidth3);
            // A new target every 2048 samples, about 46 ms; drift closes 2% of the gap per block,
            // which keeps the pitch from jumping.
            if (i % (kControlBlock * 64) == 0) {
                driftTarget = rng.gaussian() * singer.wander;
            }
            drift += (driftTarget - drift) * 0.02f;
        }
        float vibrato = singer.vibratoDepth * std::sin(kTwoPi * singer.vibratoHz * t + vibratoPhase);
        float step = p.pitch * (1.0f + vibrato + drift + cycleJitter) / kSampleRate;
        phase += step;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            // Drawn only when the phase wraps, so one glottal cycle keeps one length.
            cycleJitter = rng.gaussian() * singer.roughness;
        }
        float saw = 2.0f * phase - 1.0f - blep(phase, step);
        tilt = saw * (1 - tiltCoeff) + tilt * tiltCoeff;
        float noise = rng.noise();
        float source = tilt * p.level + noise * (p.breath + singer.breathiness * p.level) * 0.5f;
        float tract = f1.process(source) + kGain2 * f2.process(source) + kGain3 * f3.process(source);
        out[i] = tract + hissFilter.process(noise) * p.hiss * 0.3f;
    }
    return out;
}

} // namespace synth
