#pragma once

// How the computer opponent plays, as chosen on the Options screen.
enum class CpuLevel {
    Classic = 0, // the rules as they always were; the default
    Hard = 1,    // rehearses its flicks, shoots at the goal's mouth and never into its own goal
};

// The level stored under "CpuLevel"; a value that names no level plays the classic computer, with a warning.
CpuLevel storedCpuLevel();
