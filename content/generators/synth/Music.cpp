/*
 * Renders single notes and drum hits into buffers of their own, then mixes them into a repeating
 * piece. An instrument asks silence() for a buffer covering the sound and its fade, then fills it
 * sample by sample from oscillators or noise shaped by envelope() or decay(). Loop adds such
 * buffers at beat positions, wrapping round its end; reverberate() belongs after the last add(),
 * and take() comes last because it moves the samples out. Instruments given a Random advance it,
 * so the order of calls changes what later ones draw.
 */
#include "content/generators/synth/Music.h"

#include "content/generators/synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

float timeAt(size_t i) {
    return static_cast<float>(i) / kSampleRate;
}

// Attack, hold for the note, release: a note's loudness over time.
float envelope(float t, float attack, float seconds, float release) {
    if (t < attack) {
        return t / attack;
    }
    if (t < seconds) {
        return 1.0f;
    }
    // Falls linearly from 1 at `seconds` to 0 at seconds + release; without the clamp later
    // samples would turn negative and sound again, inverted.
    return std::max(0.0f, 1.0f - (t - seconds) / release);
}

// Band-limited sawtooth from its first harmonics.
float saw(float phase, int harmonics) {
    float sum = 0;
    // The fixed harmonic count bounds the highest partial: with 7, notes up to 3150 Hz stay below
    // half the sample rate and do not alias.
    for (int k = 1; k <= harmonics; ++k) {
        sum += std::sin(kTwoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
    }
    return sum;
}

} // namespace

float noteHz(int midi) {
    // Twelve semitones double the frequency: 57 lies 12 below 69, so it gives 440 * 2^-1 = 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

Signal pluck(float hz, float seconds, Random& rng) {
    Signal out = silence(seconds + 0.6f);
    // The line length sets the pitch, cut to whole samples: 440 Hz gives 44100 / 440 = 100.2, so
    // 100. The minimum of 2 keeps the modulo valid and leaves a neighbour to average with.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / hz));
    std::vector<float> line(period);
    for (float& s : line) {
        s = rng.noise();
    }
    Biquad tone = Biquad::lowPass(std::min(9000.0f, hz * 8));
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t next = (at + 1) % period;
        const float value = line[at];
        // averaging two neighbours damps the string; a little more after the note is let go
        const float damping = timeAt(i) < seconds ? 0.996f : 0.97f;
        // The averaged value is heard again one lap later, so high partials die before low ones.
        line[at] = damping * 0.5f * (value + line[next]);
        at = next;
        // Holds 0.4 s past the note and fades over 0.2 s, which uses up the 0.6 s added to the
        // buffer.
        out[i] = tone.process(value) * envelope(timeAt(i), 0.002f, seconds + 0.4f, 0.2f);
    }
    return out;
}

Signal pad(float hz, float seconds) {
    const float release = 0.8f;
    Signal out = silence(seconds + release);
    // At 440 Hz the voices run near 437.4, 440 and 443.1 Hz; the slow beating between them
    // thickens the sound.
    const float detune[] = {-0.006f, 0.0f, 0.007f};
    float phases[3] = {0.0f, 0.33f, 0.71f};
    Biquad warm = Biquad::lowPass(1800.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int v = 0; v < 3; ++v) {
            phases[v] += hz * (1.0f + detune[v]) / kSampleRate;
            // Wrapping keeps the phase small, so adding a tiny step does not lose float precision
            // on long notes.
            phases[v] -= std::floor(phases[v]);
            sum += saw(phases[v], 7);
        }
        out[i] = warm.process(sum / 3.0f) * envelope(timeAt(i), 0.35f, seconds, release);
    }
    return out;
}

Signal bass(float hz, float seconds) {
    Signal out = silence(seconds + 0.08f);
    float phase = 0;
    Biquad round = Biquad::lowPass(700.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        const float body = std::sin(kTwoPi * phase) + 0.35f * std::sin(2 * kTwoPi * phase) +
                           0.18f * std::sin(3 * kTwoPi * phase);
        const float pluckDecay = 0.65f + 0.35f * decay(t, 0.12f);
        out[i] = round.process(body) * pluckDecay * envelope(t, 0.004f, seconds, 0.06f);
    }
    return out;
}

Signal lead(float hz, float seconds, float brightness) {
    Signal out = silence(seconds + 0.15f);
    float phase = 0;
    Biquad tone = Biquad::lowPass(1200.0f + 3000.0f * brightness);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // No vibrato for the first 0.2 s, then it grows to its full 0.5% by about 0.53 s, so short
        // notes stay steady.
        const float vibrato = 0.005f * std::sin(kTwoPi * 5.5f * t) * std::clamp((t - 0.2f) * 3, 0.0f, 1.0f);
        phase += hz * (1.0f + vibrato) / kSampleRate;
        phase -= std::floor(phase);
        float sum = 0;
        for (int k = 1; k <= 9; k += 2) { // odd harmonics: a reed
            sum += std::sin(kTwoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
        }
        sum += 0.3f * std::sin(2 * kTwoPi * phase);
        out[i] = tone.process(sum) * envelope(t, 0.015f, seconds, 0.12f);
    }
    return out;
}

Signal stab(float hz, float seconds) {
    Signal out = silence(seconds + 0.12f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        // brighter at the attack, as brass is
        const float bright = 1.4f + 1.2f * decay(t, 0.08f);
        float sum = 0;
        for (int k = 1; k <= 10; ++k) {
            sum +=
                std::sin(kTwoPi * phase * static_cast<float>(k)) * std::pow(static_cast<float>(k), -bright);
        }
        out[i] = sum * envelope(t, 0.012f, seconds, 0.1f);
    }
    return out;
}

Signal kickDrum() {
    Signal out = silence(0.4f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // Drops from 140 Hz towards 45 Hz, passing about 80 Hz after 35 ms. The phase is summed
        // step by step because the frequency moves; sin(hz * t) would distort the sweep.
        const float hz = 45.0f + 95.0f * decay(t, 0.035f);
        phase += hz / kSampleRate;
        out[i] = std::sin(kTwoPi * phase) * decay(t, 0.16f) * std::min(1.0f, t / 0.001f);
    }
    return out;
}

Signal snareDrum(Random& rng) {
    Signal out = silence(0.3f);
    Biquad snares = Biquad::bandPass(2200.0f, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float body = std::sin(kTwoPi * 185.0f * t) * decay(t, 0.05f);
        // The noise decays more slowly than the tone (0.09 s against 0.05 s), so the rattle
        // outlasts the thump. The 1 ms ramp avoids a click at the start.
        out[i] =
            (0.6f * body + snares.process(rng.noise()) * 1.6f * decay(t, 0.09f)) * std::min(1.0f, t / 0.001f);
    }
    return out;
}

Signal hiHat(Random& rng, bool open) {
    Signal out = silence(open ? 0.35f : 0.08f);
    Biquad sizzle = Biquad::highPass(7000.0f);
    const float tau = open ? 0.12f : 0.025f;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = sizzle.process(rng.noise()) * decay(timeAt(i), tau);
    }
    return out;
}

Signal handClap(Random& rng) {
    Signal out = silence(0.3f);
    Biquad hands = Biquad::bandPass(1300.0f, 1.1f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // a few hands a hair apart, then the room
        float burst = 0;
        // When the second burst starts at 11 ms the first has fallen to about 0.25, so the hits
        // stay distinct.
        for (float start : {0.0f, 0.011f, 0.023f}) {
            if (t >= start) {
                burst += decay(t - start, 0.008f);
            }
        }
        burst += 0.4f * decay(t, 0.07f);
        out[i] = hands.process(rng.noise()) * burst;
    }
    return out;
}

Signal tom(float hz) {
    Signal out = silence(0.5f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        phase += hz * (1.0f + 0.5f * decay(t, 0.05f)) / kSampleRate;
        out[i] = std::sin(kTwoPi * phase) * decay(t, 0.22f) * std::min(1.0f, t / 0.001f);
    }
    return out;
}

Loop::Loop(float bpm, int bars, int beatsPerBar) : bpm_(bpm) {
    // beatSeconds() reads bpm_, which is already set here. At 120 bpm, 4 bars of 4 beats last 16 *
    // 0.5 = 8 s, or 352800 samples.
    samples_ = silence(static_cast<float>(bars * beatsPerBar) * beatSeconds());
}

float Loop::seconds() const {
    return static_cast<float>(samples_.size()) / kSampleRate;
}

void Loop::add(const Signal& sound, float beat, float gain) {
    const size_t length = samples_.size();
    // A beat past the end wraps: in a 16-beat loop, beat 17 lands on beat 1. Negative beats are
    // clamped to 0 by sampleCount(). The loop must not be empty, or the modulo divides by zero.
    size_t at = static_cast<size_t>(sampleCount(beat * beatSeconds())) % length;
    for (float s : sound) {
        samples_[at] += s * gain;
        at = at + 1 == length ? 0 : at + 1;
    }
}

void Loop::reverberate(const Space& space) {
    // Two rounds through the reverb; the second hears the first's tail, as a repeating loop does.
    Signal twice = samples_;
    twice.insert(twice.end(), samples_.begin(), samples_.end());
    Signal wet = synth::reverberate(twice, space);
    // Only the second round is kept; it has the loop's exact length because the reverb returns as
    // many samples as it gets.
    std::copy(wet.begin() + static_cast<std::ptrdiff_t>(samples_.size()), wet.end(), samples_.begin());
}

} // namespace synth
