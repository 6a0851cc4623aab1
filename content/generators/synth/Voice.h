#pragma once

#include "content/generators/synth/Random.h"
#include "content/generators/synth/Signal.h"

#include <vector>

namespace synth {

// Resonances of the vocal tract that make a vowel recognisable (an adult voice; Singer scales them).
struct Formants {
    float f1, f2, f3;
};

enum class Vowel { A, E, I, O, U };
Formants formantsOf(Vowel vowel);

// One point of a sung or shouted line; the voice glides linearly between consecutive points.
struct VoicePoint {
    float time;  // seconds from the start of the line, ascending
    float pitch; // Hz
    Formants formants;
    float level;      // voiced sound, 0..1
    float breath = 0; // aspiration shaped by the tract, like an "h"
    float hiss = 0;   // fricative noise above the formants, like an "s" or "f"
};

// What makes one person's voice their own.
struct Singer {
    float formantScale = 1.0f; // above 1 for a smaller, brighter voice
    float vibratoHz = 5.0f;
    float vibratoDepth = 0.008f; // share of the pitch
    float wander = 0.012f;       // slow random pitch drift, share of the pitch
    float brightness = 2200.0f;  // corner of the glottal roll-off, Hz; higher when shouting
    float breathiness = 0.1f;    // air in the voiced sound, relative to its level
    float roughness = 0.0f;      // random length change of each glottal cycle, share of the period
};

// Source-filter synthesis: a band-limited pulse train and noise through three formant resonators.
Signal sing(const std::vector<VoicePoint>& line, const Singer& singer, Random& rng);

} // namespace synth
