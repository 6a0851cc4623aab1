#pragma once

#include "game/scenes/UnitBuilder.h"

#include <vector>

namespace scenes {

// A figure of its own for one line-up place of a team, in place of the dressed standard figure.
struct SpecialModel {
    const char* name;
    int teamIndex;
    int unitPosition;
    FigureLook look;
};

// The special figures of the catalogue; the match line-up and the main menu both show them.
std::vector<SpecialModel> specialModels();

} // namespace scenes
