/*
 * Builds crowd sounds by layering many slightly different people, and adds a few single sounds
 * made from oscillators and noise. For the voices, a random person is drawn, a line of timed pitch
 * and vowel points is written for them, and sing() renders that line before it is mixed in at the
 * person's gain. Claps are layered the same way from short noise bursts. The caller's random
 * generator is shared by all of it, so adding, removing or reordering a draw changes everything
 * generated afterwards.
 */
#include "content/generators/synth/Crowd.h"

#include "content/generators/synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Twelve semitones double the frequency, so 7 gives about 1.498 and -12 gives 0.5.
float semitonesToRatio(float semitones) {
    return std::pow(2.0f, semitones / 12.0f);
}

// A person in the stand: most sing at the men's pitch, some an octave up with a smaller voice, a few
// nowhere near the tune.
struct Person {
    Singer singer;
    float pitchRatio;
    float gain;
    float lag; // seconds behind the beat
};

Person randomPerson(Random& rng) {
    Person p{};
    float kind = rng.uniform();
    // The single draw splits the crowd into 68% at the base pitch, 22% an octave up and 10% off
    // the tune. The last group reaches 7 semitones at most, a ratio just under 1.5, so crowdRoar
    // and crowdMurmur can pick out the octave group by testing for more than 1.5.
    if (kind < 0.68f) {
        p.pitchRatio = semitonesToRatio(rng.gaussian() * 0.25f);
        p.singer.formantScale = rng.uniform(0.94f, 1.06f);
    } else if (kind < 0.9f) {
        p.pitchRatio = 2.0f * semitonesToRatio(rng.gaussian() * 0.25f);
        p.singer.formantScale = rng.uniform(1.12f, 1.22f);
    } else {
        p.pitchRatio = semitonesToRatio(rng.uniform(2.0f, 7.0f));
        p.singer.formantScale = rng.uniform(0.98f, 1.1f);
    }
    p.singer.vibratoHz = rng.uniform(4.5f, 6.0f);
    p.singer.vibratoDepth = rng.uniform(0.003f, 0.012f);
    p.singer.brightness = rng.uniform(1800.0f, 3200.0f);
    p.singer.breathiness = rng.uniform(0.1f, 0.35f);
    p.singer.roughness = rng.uniform(0.005f, 0.03f);
    p.gain = rng.uniform(0.35f, 1.0f);
    // Clamped at zero so that this lag never puts a person ahead of the beat; the separate jitter
    // on each syllable still can.
    p.lag = std::max(0.0f, 0.01f + rng.gaussian() * 0.009f);
    return p;
}

// Appends a point, keeping times strictly ascending even where syllables crowd each other.
void add(std::vector<VoicePoint>& line, VoicePoint p) {
    if (!line.empty()) {
        // A point that arrives too early is moved, not dropped: after one at 1.200 s, a point for
        // 1.150 s lands at 1.201 s.
        p.time = std::max(p.time, line.back().time + 0.001f);
    }
    line.push_back(p);
}

// Writes one syllable as onset, middle, close and coda points. Onsets begin before start so that
// the vowel opens around the beat, by as much as 0.09 s for S, and the caller must leave that much
// room.
void addSyllable(std::vector<VoicePoint>& line, const Syllable& s, float start, float end, float pitch) {
    Formants open = formantsOf(s.vowel);
    Formants close = formantsOf(s.endVowel);
    float endPitch = pitch * semitonesToRatio(s.bend);
    float a = s.accent;
    switch (s.onset) {
    case Onset::H:
        add(line, {start - 0.05f, pitch, open, 0.0f, 0.0f});
        add(line, {start - 0.02f, pitch, open, 0.1f, 0.9f});
        add(line, {start + 0.03f, pitch, open, a, 0.1f});
        break;
    case Onset::S:
        add(line, {start - 0.09f, pitch, open, 0.0f, 0.0f, 0.0f});
        add(line, {start - 0.06f, pitch, open, 0.0f, 0.0f, 0.9f});
        add(line, {start, pitch, open, 0.3f, 0.0f, 0.3f});
        add(line, {start + 0.03f, pitch, open, a, 0.0f, 0.0f});
        break;
    case Onset::Plosive:
        add(line, {start - 0.012f, pitch, open, 0.0f, 0.0f, 0.0f});
        add(line, {start, pitch, open, 0.05f, 0.3f, 0.8f});
        add(line, {start + 0.015f, pitch, open, a, 0.05f, 0.0f});
        break;
    case Onset::None:
        add(line, {start - 0.025f, pitch, open, 0.0f});
        add(line, {start + 0.025f, pitch, open, a});
        break;
    }
    // Chanted syllables are pushed out and then sag, which is what makes the rhythm audible in a crowd.
    float middle = std::max(start + 0.06f, (start + end) * 0.5f);
    // Half the bend is reached here and the rest by the next point. The minimum spacings keep very
    // short syllables in order: with start 1.0 and end 1.1, the middle is at 1.06 and the close at
    // 1.08.
    add(line, {middle, pitch * semitonesToRatio(s.bend * 0.5f), open, a * 0.75f});
    add(line, {std::max(middle + 0.02f, end - 0.04f), endPitch, close, a * 0.6f});
    switch (s.coda) {
    case Coda::S:
        add(line, {end, endPitch, close, 0.0f, 0.0f, 0.8f});
        add(line, {end + 0.08f, endPitch, close, 0.0f, 0.0f, 0.0f});
        break;
    // The L is imitated by gliding to the U vowel while the voice fades.
    case Coda::L:
        add(line, {end, endPitch, formantsOf(Vowel::U), a * 0.5f});
        add(line, {end + 0.05f, endPitch, formantsOf(Vowel::U), 0.0f});
        break;
    case Coda::None: add(line, {end + 0.03f, endPitch, close, 0.0f}); break;
    }
}

float chantLength(const Chant& chant) {
    float beats = 0;
    for (const Syllable& s : chant.syllables) {
        // Takes the latest end and not the last entry, so syllables may overlap or be listed out
        // of order. An end at beat 8 at 120 bpm gives 4 seconds, and an empty chant gives 0.
        beats = std::max(beats, s.beat + s.beats);
    }
    return beats * chant.secondsPerBeat();
}

// The filter is taken by value, so a burst never alters the caller's copy. An attack of zero goes
// straight to the decay branch and avoids the division.
Signal burst(float seconds, float attack, float tau, Biquad filter, Random& rng) {
    Signal out(static_cast<size_t>(sampleCount(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = t < attack ? t / attack : decay(t - attack, tau);
        out[i] = filter.process(rng.noise()) * env;
    }
    return out;
}

} // namespace

// The chant needs at least one syllable, because the opening point borrows the first one's vowel.
// The extra half second leaves room for late singers and the codas.
Signal crowdSings(const Chant& chant, int voices, Random& rng) {
    float spb = chant.secondsPerBeat();
    Signal out = silence(chantLength(chant) + 0.5f);
    for (int v = 0; v < voices; ++v) {
        Person person = randomPerson(rng);
        std::vector<VoicePoint> line;
        Formants first = formantsOf(chant.syllables.front().vowel);
        add(line, {0.0f, chant.basePitch * person.pitchRatio, first, 0.0f});
        for (const Syllable& s : chant.syllables) {
            float start = s.beat * spb + person.lag + rng.gaussian() * 0.006f;
            // Singing only 72 to 85% of the written length leaves a gap before the next syllable:
            // one beat at 120 bpm lasts 0.36 to 0.425 s.
            float end = start + s.beats * spb * rng.uniform(0.72f, 0.85f);
            float pitch =
                chant.basePitch * person.pitchRatio * semitonesToRatio(s.semitones + rng.gaussian() * 0.15f);
            // The floor of 0.1 s keeps even an S onset, which starts 0.09 s early, after the
            // line's opening point at time 0.
            addSyllable(line, s, std::max(0.1f, start), end, pitch);
        }
        VoicePoint last = line.back();
        last.time += 0.05f;
        add(line, last);
        mixInto(out, sing(line, person.singer, rng), 0.0f, person.gain);
    }
    return out;
}

Signal crowdClaps(const std::vector<float>& times, int people, Random& rng) {
    Signal out;
    for (int p = 0; p < people; ++p) {
        // Tone, decay, gain and lag are drawn once per person, so someone's claps sound alike
        // throughout, while the noise and a small timing error are new for each clap.
        float centre = rng.uniform(900.0f, 2400.0f);
        float q = rng.uniform(1.2f, 2.5f);
        float tau = rng.uniform(0.005f, 0.011f);
        float gain = rng.uniform(0.4f, 1.0f);
        float lag = std::max(0.0f, 0.01f + rng.gaussian() * 0.012f);
        for (float t : times) {
            Signal clap = burst(0.06f, 0.0006f, tau, Biquad::bandPass(centre, q), rng);
            mixInto(out, clap, t + lag + rng.gaussian() * 0.006f, gain);
        }
    }
    return out;
}

Signal crowdRoar(float seconds, int voices, Random& rng) {
    Signal out = silence(seconds);
    const Vowel shouted[] = {Vowel::A, Vowel::A, Vowel::E, Vowel::O};
    for (int v = 0; v < voices; ++v) {
        Person person = randomPerson(rng);
        person.singer.brightness = rng.uniform(2600.0f, 4000.0f);
        person.singer.breathiness = rng.uniform(0.3f, 0.6f);
        person.singer.roughness = rng.uniform(0.02f, 0.05f);
        person.singer.vibratoDepth = rng.uniform(0.01f, 0.025f);
        float pitch = rng.uniform(190.0f, 320.0f) * (person.pitchRatio > 1.5f ? 1.7f : 1.0f);
        std::vector<VoicePoint> line;
        add(line, {0.0f, pitch, formantsOf(Vowel::A), 0.0f});
        float t = rng.uniform(0.0f, 0.3f);
        // Stopping 0.4 s before the end leaves every phrase more than 0.35 s long, enough for its
        // five points to stay in order without add() shifting them.
        while (t < seconds - 0.4f) {
            float phrase = rng.uniform(0.7f, 1.8f);
            float end = std::min(seconds - 0.05f, t + phrase);
            Formants start = formantsOf(shouted[rng.next() % 4]);
            Formants finish = formantsOf(shouted[rng.next() % 4]);
            float rise = pitch * semitonesToRatio(rng.uniform(2.0f, 5.0f));
            add(line, {t, pitch, start, 0.0f, 0.6f});
            add(line, {t + 0.08f, pitch * 1.05f, start, 1.0f, 0.2f});
            // The peak pitch comes 60% of the way through, so a phrase climbs for longer than it
            // falls.
            add(line, {t + (end - t) * 0.6f, rise, finish, 0.9f, 0.1f});
            add(line, {end - 0.05f, rise * 0.9f, finish, 0.7f, 0.2f});
            add(line, {end, rise * 0.8f, finish, 0.0f, 0.0f});
            t = end + rng.uniform(0.1f, 0.35f);
            // The range leans upwards, so the voice gains about half a semitone per phrase on
            // average.
            pitch *= semitonesToRatio(rng.uniform(-1.0f, 2.0f));
        }
        add(line, {seconds, pitch, formantsOf(Vowel::A), 0.0f});
        mixInto(out, sing(line, person.singer, rng), 0.0f, person.gain);
    }
    // Sets the exact length again, since mixing voices in may have extended the signal.
    out.resize(static_cast<size_t>(sampleCount(seconds)));
    return out;
}

Signal crowdMurmur(float seconds, Random& rng) {
    Signal out = silence(seconds);
    Biquad low = Biquad::bandPass(450.0f, 0.8f);
    Biquad mid = Biquad::bandPass(1300.0f, 1.0f);
    Biquad rumble = Biquad::lowPass(180.0f);
    float swell = 1.0f, swellTarget = 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 4410 == 0) {
            swellTarget = rng.uniform(0.75f, 1.0f);
        }
        // Each sample closes 0.05% of the distance, so about 89% of a change is done when the next
        // target is drawn 4410 samples later, and the level drifts without steps.
        swell += (swellTarget - swell) * 0.0005f;
        float n = rng.noise();
        out[i] = (low.process(n) + 0.6f * mid.process(n) + 0.8f * rumble.process(n)) * swell;
    }
    // Faint chatter on top keeps the bed from sounding like wind.
    for (int v = 0; v < 14; ++v) {
        Person person = randomPerson(rng);
        float pitch = rng.uniform(100.0f, 210.0f) * (person.pitchRatio > 1.5f ? 1.8f : 1.0f);
        std::vector<VoicePoint> line;
        add(line, {0.0f, pitch, formantsOf(Vowel::E), 0.0f});
        float t = rng.uniform(0.0f, 0.5f);
        while (t < seconds - 0.3f) {
            float length = rng.uniform(0.08f, 0.22f);
            // The cast relies on the vowels being numbered from 0 to at least 4.
            Formants f = formantsOf(static_cast<Vowel>(rng.next() % 5));
            float p = pitch * semitonesToRatio(rng.uniform(-3.0f, 4.0f));
            add(line, {t, p, f, 0.0f});
            add(line, {t + 0.03f, p, f, 1.0f});
            add(line, {t + length, p * 0.95f, f, 0.0f});
            t += length + rng.uniform(0.02f, 0.4f);
        }
        add(line, {seconds, pitch, formantsOf(Vowel::E), 0.0f});
        mixInto(out, sing(line, person.singer, rng), 0.0f, 0.25f * person.gain);
    }
    out.resize(static_cast<size_t>(sampleCount(seconds)));
    return out;
}

Signal fanWhistle(float seconds, Random& rng) {
    Signal out = silence(seconds);
    float base = rng.uniform(2100.0f, 2900.0f);
    float phase = 0;
    Biquad breath = Biquad::bandPass(base, 6.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(out.size());
        // Up a fourth in the first third, then a fall of an octave.
        float glide =
            u < 0.3f ? semitonesToRatio(5.0f * u / 0.3f) : semitonesToRatio(5.0f - 17.0f * (u - 0.3f));
        // Summing the phase keeps the wave continuous while the pitch glides; the glide ends 6.9
        // semitones below base.
        phase += base * glide / kSampleRate;
        phase -= std::floor(phase);
        // The fades are fractions of the length: in over the first twelfth, out over the last
        // sixth.
        float env = std::min(1.0f, u * 12.0f) * std::min(1.0f, (1.0f - u) * 6.0f);
        out[i] = (std::sin(kTwoPi * phase) + 0.3f * breath.process(rng.noise())) * env;
    }
    return out;
}

Signal drumHit(Random& rng) {
    Signal out = silence(0.6f);
    Biquad beater = Biquad::lowPass(1500.0f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // The pitch drops quickly towards 55 Hz after the stroke.
        float hz = 55.0f + 45.0f * decay(t, 0.035f);
        phase += hz / kSampleRate;
        // The noise has a decay constant 30 times shorter than the tone's, so it colours only the
        // strike.
        out[i] = std::sin(kTwoPi * phase) * decay(t, 0.18f) + beater.process(rng.noise()) * decay(t, 0.006f);
    }
    return out;
}

} // namespace synth
