#pragma once

#include "content/generators/synth/Random.h"
#include "content/generators/synth/Reverb.h"
#include "content/generators/synth/Signal.h"

#include <vector>

namespace synth {

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(int midi);

// Instruments: each renders one note of `seconds` (plus its own release) from silence.
Signal pluck(float hz, float seconds, Random& rng);     // plucked string (Karplus-Strong)
Signal pad(float hz, float seconds);                    // soft detuned saws with a slow swell
Signal bass(float hz, float seconds);                   // round electric bass
Signal lead(float hz, float seconds, float brightness); // reedy lead with delayed vibrato
Signal stab(float hz, float seconds);                   // short brass-like chord hit, one voice
Signal kickDrum();
Signal snareDrum(Random& rng);
Signal hiHat(Random& rng, bool open);
Signal handClap(Random& rng);
Signal tom(float hz);

// A piece of music that repeats: notes mixed past its end wrap round to its start, so every tail
// (and the reverb's) continues across the seam and the loop plays without a click or a gap.
class Loop {
  public:
    Loop(float bpm, int bars, int beatsPerBar = 4);

    float seconds() const;
    float beatSeconds() const { return 60.0f / bpm_; }
    // Mixes a sound starting at a beat (0-based, may be fractional).
    void add(const Signal& sound, float beat, float gain);
    // Reverberates as if the loop had already been playing: the tail of the end feeds the start.
    void reverberate(const Space& space);
    Signal take() { return std::move(samples_); }

  private:
    float bpm_;
    Signal samples_;
};

} // namespace synth
