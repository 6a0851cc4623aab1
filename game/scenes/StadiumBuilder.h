#pragma once

#include "game/pitch/StadiumArt.h"

namespace scenes {

// Where the stadium dressing of the match scenes goes.
PitchFrame matchPitchFrame();

// The grass under the pitch markings and the stadium round the boards, each with the behaviour that
// puts the chosen stadium's look on it when the match starts.
void buildStadium();

} // namespace scenes
