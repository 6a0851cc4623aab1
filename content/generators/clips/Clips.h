#pragma once

#include "content/generators/synth/Signal.h"

#include <span>
#include <string_view>

namespace clips {

struct ClipRecipe {
    std::string_view name; // file name in the sounds folder
    float peak;            // level the finished clip is scaled to, below full scale
    synth::Signal (*render)();
    bool loops = false; // music: its end runs on into its start, so it gets no fades
};

// Every clip the generator can make.
std::span<const ClipRecipe> recipes();

// Referee
synth::Signal whistleStart();
synth::Signal whistleFinish();
// Impacts on the pitch
synth::Signal kick();
synth::Signal postHit();
synth::Signal unitHit();
synth::Signal ballHit();
// Crowd
synth::Signal goalCheer1();
synth::Signal goalCheer2();
synth::Signal goalCheer3();
synth::Signal crowdChant1();
synth::Signal crowdChant2();
synth::Signal crowdChant3();
synth::Signal crowdChant4();
// Screens
synth::Signal coin();
synth::Signal tap();
synth::Signal card();
synth::Signal refusal();
synth::Signal xpRise();
synth::Signal goalBanner();
// Music, made to loop
synth::Signal musicMenu();
synth::Signal musicMatch1();
synth::Signal musicMatch2();

} // namespace clips
