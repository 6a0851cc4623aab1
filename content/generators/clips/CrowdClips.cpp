/*
 * Builds three goal cheers and four chants by layering synthesised voices, claps, drums, horns and
 * whistles. A cheer starts from roar, may gain extra layers and be cut back to length, then goes
 * through shape and fromTheStands. A chant places its claps and drums in beats, turns them into
 * seconds and hands them with the song to chant, which mixes and finishes the clip. Helpers draw
 * from a seeded generator passed by reference, so adding or reordering layers changes the sound of
 * the random layers after them.
 */
#include "content/generators/clips/Clips.h"

#include "content/generators/synth/Biquad.h"
#include "content/generators/synth/Crowd.h"
#include "content/generators/synth/Random.h"
#include "content/generators/synth/Reverb.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace clips {

using namespace synth;

namespace {

constexpr Space kStadium{1.5f, 0.8f, 0.4f, 0.35f};
constexpr int kChantVoices = 36;
constexpr int kRoarVoices = 48;

// The crowd is heard from the pitch: far away, so the top end is softened before the stadium's reverb.
Signal fromTheStands(Signal mix) {
    // Both filters carry state from one sample to the next, so they are made afresh for each mix
    // and fed in time order.
    Biquad distance = Biquad::lowPass(6500.0f);
    Biquad rumble = Biquad::highPass(70.0f);
    for (float& s : mix) {
        s = distance.process(rumble.process(s));
    }
    return reverberate(mix, kStadium);
}

std::vector<float> beatsToSeconds(std::initializer_list<float> beats, float secondsPerBeat) {
    std::vector<float> out;
    for (float b : beats) {
        out.push_back(b * secondsPerBeat);
    }
    return out;
}

// Rises fast, holds, and dies away over the last `fall` seconds.
void shape(Signal& signal, float rise, float fall) {
    float total = static_cast<float>(signal.size()) / kSampleRate;
    for (size_t i = 0; i < signal.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // The square root lifts the start quickly: a quarter of the way through the rise the gain
        // is already 0.5. The squared fall drops early instead, to 0.25 at its halfway point.
        float in = std::min(1.0f, t / rise);
        float out = std::clamp((total - t) / fall, 0.0f, 1.0f);
        signal[i] *= std::sqrt(in) * out * out;
    }
}

// A filtered sawtooth that starts 3% flat, near 226 Hz, and settles at 233 Hz. Phase is
// accumulated sample by sample because the pitch moves; multiplying the current pitch by t would
// give the wrong frequency during the slide.
Signal airHorn(float seconds) {
    Signal out = silence(seconds);
    Biquad tone = Biquad::lowPass(1800.0f, 1.2f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        phase += 233.0f * (1.0f - 0.03f * decay(t, 0.05f)) / kSampleRate;
        phase -= std::floor(phase);
        float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (seconds - t) / 0.1f);
        out[i] = tone.process(2 * phase - 1) * env;
    }
    return out;
}

// Applause of excited people: each claps fast and unsteadily on their own.
Signal applause(float from, float to, int people, Random& rng) {
    Signal out;
    for (int p = 0; p < people; ++p) {
        std::vector<float> times;
        // Each person starts up to 0.3 s after `from` and then claps every 0.17 to 0.26 s, about
        // four to six times a second. The times already include `from`, which is why the claps are
        // mixed in at 0.
        for (float t = from + rng.uniform(0.0f, 0.3f); t < to; t += rng.uniform(0.17f, 0.26f)) {
            times.push_back(t);
        }
        mixInto(out, crowdClaps(times, 1, rng), 0.0f);
    }
    return out;
}

// The bed shared by the cheers. The `whistles` count is truncated to a whole number. A whistle
// lasts at most 0.9 s and starts no later than 1.2 s before the end, so it finishes inside the
// roar; `seconds` must stay above 1.5 to keep that start range in order.
Signal roar(float seconds, std::uint64_t seed, float whistles) {
    Random rng(seed);
    Signal out = crowdRoar(seconds, kRoarVoices, rng);
    mixInto(out, crowdMurmur(seconds, rng), 0.0f, 0.5f);
    for (int w = 0; w < static_cast<int>(whistles); ++w) {
        mixInto(out, fanWhistle(rng.uniform(0.5f, 0.9f), rng), rng.uniform(0.3f, seconds - 1.2f), 0.15f);
    }
    return out;
}

// Takes clap and drum times in seconds, not beats; either list may be empty.
Signal chant(const Chant& song, const std::vector<float>& claps, const std::vector<float>& drums,
             std::uint64_t seed) {
    Random rng(seed);
    Signal out = crowdSings(song, kChantVoices, rng);
    mixInto(out, crowdClaps(claps, 30, rng), 0.0f, 3.0f);
    for (float t : drums) {
        mixInto(out, drumHit(rng), t, 1.2f);
    }
    // Measured after the voices, claps and drums are in, so the murmur outlasts whatever they add
    // up to by 0.4 s and the chant doesn't end in dead silence.
    float seconds = static_cast<float>(out.size()) / kSampleRate + 0.4f;
    mixInto(out, crowdMurmur(seconds, rng), 0.0f, 0.25f);
    out = fromTheStands(out);
    // Faded after the reverb, so the fade also covers the echoes at the end of the clip.
    fadeEdges(out, 0.05f, 0.4f);
    return out;
}

} // namespace

Signal goalCheer1() {
    Signal out = roar(2.8f, 301, 3);
    // Shaping comes before the reverb, so the stadium's echo of the roar isn't cut by the
    // envelope. Here the fall begins at 1.8 s.
    shape(out, 0.2f, 1.0f);
    return fromTheStands(out);
}

Signal goalCheer2() {
    // The applause has a generator apart from the roar's, so changing one leaves the other's
    // random choices alone.
    Random rng(312);
    Signal out = roar(3.3f, 302, 2);
    mixInto(out, applause(0.9f, 3.0f, 26, rng), 0.0f, 0.9f);
    mixInto(out, airHorn(0.7f), 0.5f, 0.35f);
    mixInto(out, airHorn(0.45f), 1.5f, 0.3f);
    // Layers may run past the roar, and shape measures its fall from the signal's end. Cutting
    // back to 3.3 s keeps the fall starting at 2.2 s.
    out.resize(static_cast<size_t>(sampleCount(3.3f)));
    shape(out, 0.25f, 1.1f);
    return fromTheStands(out);
}

Signal goalCheer3() {
    Random rng(313);
    Signal out = roar(3.8f, 303, 4);
    // Six even drum hits from 0.6 s to 2.7 s; the last one lands just inside the fall, which
    // starts at 2.5 s.
    for (int beat = 0; beat < 6; ++beat) {
        mixInto(out, drumHit(rng), 0.6f + 0.42f * beat, 1.2f);
    }
    out.resize(static_cast<size_t>(sampleCount(3.8f)));
    shape(out, 0.3f, 1.3f);
    return fromTheStands(out);
}

// "Wo-o-o, way-oh; wo-o-o, woooh": a tune of long vowels with claps on the off beats.
Signal crowdChant1() {
    Chant song{120.0f,
               146.8f,
               {
                   {0, 1.0f, 0, Vowel::U, Vowel::O},
                   {1, 0.5f, 2, Vowel::O, Vowel::O},
                   {1.5f, 0.5f, 4, Vowel::O, Vowel::O},
                   {2, 1.0f, 5, Vowel::A, Vowel::E},
                   {3, 1.0f, 4, Vowel::U, Vowel::O},
                   {4, 1.0f, 2, Vowel::U, Vowel::O},
                   {5, 0.5f, 0, Vowel::O, Vowel::O},
                   {5.5f, 0.5f, 2, Vowel::O, Vowel::O},
                   {6, 2.0f, 0, Vowel::U, Vowel::O, Onset::None, Coda::None, 1.1f, -1.0f},
               }};
    return chant(song, beatsToSeconds({1, 3, 5, 7}, song.secondsPerBeat()), {}, 321);
}

// Clap, clap, clap-clap-clap, then everyone shouts "Hey!"; twice.
Signal crowdChant2() {
    Syllable hey{4, 1.0f, 7, Vowel::E, Vowel::I, Onset::H, Coda::None, 1.3f, -3.0f};
    Syllable hey2 = hey;
    // The second shout comes six beats after the first. The claps repeat at the same distance (0
    // to 3, then 6 to 9), so all three must move together if the pattern changes.
    hey2.beat = 10;
    Chant song{132.0f, 150.0f, {hey, hey2}};
    float spb = song.secondsPerBeat();
    std::vector<float> claps = beatsToSeconds({0, 1, 2, 2.5f, 3, 6, 7, 8, 8.5f, 9}, spb);
    return chant(song, claps, beatsToSeconds({0, 2, 4, 6, 8, 10}, spb), 322);
}

// A call of "Ay-oh!" over the stand's drum, ending on three quick calls and a long "oh".
Signal crowdChant3() {
    auto ay = [](float beat, float beats) { return Syllable{beat, beats, 4, Vowel::A, Vowel::E, Onset::H}; };
    auto oh = [](float beat, float beats, float bend) {
        return Syllable{beat, beats, 0, Vowel::O, Vowel::O, Onset::None, Coda::None, 1.0f, bend};
    };
    Chant song{112.0f,
               140.0f,
               {
                   ay(0, 0.9f),
                   oh(1, 1.0f, 0),
                   ay(2, 0.9f),
                   oh(3, 1.0f, 0),
                   ay(4, 0.5f),
                   ay(4.5f, 0.5f),
                   ay(5, 0.5f),
                   oh(5.5f, 1.5f, -2.0f),
               }};
    float spb = song.secondsPerBeat();
    // The drum keeps to whole beats, then doubles to half beats from 4 to 5.5 to match the quick
    // calls. The hit at 6.5 falls under the last "oh", which lasts until beat 7.
    return chant(song, {}, beatsToSeconds({0, 1, 2, 3, 4, 4.5f, 5, 5.5f, 6.5f}, spb), 323);
}

// The club's name, two syllables, answered by three claps; twice.
Signal crowdChant4() {
    auto brass = [](float beat) {
        return Syllable{beat, 1.0f, 0, Vowel::A, Vowel::A, Onset::Plosive, Coda::S, 1.2f};
    };
    auto field = [](float beat) {
        return Syllable{beat, 1.0f, -3, Vowel::I, Vowel::I, Onset::S, Coda::L, 1.0f, -0.5f};
    };
    // Each name fills two beats with a drum hit under each syllable, and the claps answer in the
    // gap: beats 2 to 3, then 6 to 7.
    Chant song{116.0f, 155.0f, {brass(0), field(1), brass(4), field(5)}};
    float spb = song.secondsPerBeat();
    std::vector<float> claps = beatsToSeconds({2, 2.5f, 3, 6, 6.5f, 7}, spb);
    return chant(song, claps, beatsToSeconds({0, 1, 4, 5}, spb), 324);
}

} // namespace clips
