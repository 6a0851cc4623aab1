#pragma once

#include "content/generators/synth/Signal.h"

namespace synth {

// The acoustic space a clip is heard in: a small room for interface sounds, a stadium for the crowd.
struct Space {
    float size = 1.0f;     // scales the delay lengths
    float feedback = 0.8f; // longer tail when closer to 1
    float damping = 0.3f;  // high frequencies die faster when closer to 1
    float wet = 0.25f;     // share of reverberated sound in the result
};

// Schroeder-style reverb (parallel damped combs, then allpasses); keeps the length of `dry`, so a clip
// that wants its tail heard leaves room for it.
Signal reverberate(const Signal& dry, const Space& space);

} // namespace synth
