#pragma once

#include "engine/app/CommandLine.h"

// One run of the game: opens the saved profile, registers the scenes, runs the first scene in a
// window or headless, and reports the final state when asked. Returns the process exit code.
int runGame(const eng::CommandLine& options);
