#pragma once

#include "content/generators/synth/Random.h"
#include "content/generators/synth/Signal.h"
#include "content/generators/synth/Voice.h"

#include <vector>

namespace synth {

// How a syllable begins and ends; enough consonants to make chanted words read as words.
enum class Onset { None, H, S, Plosive };
enum class Coda { None, S, L };

struct Syllable {
    float beat;      // start, in beats from the start of the chant
    float beats;     // length in beats
    float semitones; // above the chant's base pitch
    Vowel vowel;
    Vowel endVowel; // the vowel it glides into by its end
    Onset onset = Onset::None;
    Coda coda = Coda::None;
    float accent = 1.0f;
    float bend = 0.0f; // pitch glide over the syllable, semitones (shouted syllables fall)
};

struct Chant {
    float bpm;
    float basePitch; // Hz, the pitch of the men in the crowd
    std::vector<Syllable> syllables;
    float secondsPerBeat() const { return 60.0f / bpm; }
};

// A crowd singing one chant together: every voice has its own pitch, timing, size and distance.
Signal crowdSings(const Chant& chant, int voices, Random& rng);
// A crowd clapping on the given times, each person a little early or late.
Signal crowdClaps(const std::vector<float>& times, int people, Random& rng);
// A crowd shouting in excitement (a goal): phrases of open vowels, rising pitch, breath gaps.
Signal crowdRoar(float seconds, int voices, Random& rng);
// The constant background of a full stand: filtered noise and faint chatter.
Signal crowdMurmur(float seconds, Random& rng);
// A fan's two-finger whistle, rising then falling.
Signal fanWhistle(float seconds, Random& rng);
// A big bass drum in the stand.
Signal drumHit(Random& rng);

} // namespace synth
