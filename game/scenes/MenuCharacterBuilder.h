#pragma once

#include "engine/core/Math.h"
#include "game/pitch/UnitFigure.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace scenes {

struct FigureLook;

// A pitch hair shape made to be seen from the front: a flat cap laid over the crown becomes a dome
// of the same outline.
HairModel frontHair(const HairModel& model);
// Every pitch hair shape, made for the front.
std::vector<HairModel> menuHairModels();

// A footballer standing for the main menu, seen from the front (+y up, +z forward, about 1.15 tall at
// scale 1): "PlayerBody" with its "Skin" and "Kit" material slots, and "PlayerHead" with the face's
// features and "Hair".
eng::GameObject* buildMenuFigure(const std::string& name, const FigureLook& look,
                                 eng::GameObject* parent = nullptr);

// The menu's character at `feet` (`height` tall), in its cap, with the game's badge behind it: a
// standard footballer dressed at random, whom one of the special models replaces on the first frame.
void buildMenuCharacter(eng::Vec3 feet, float height);

} // namespace scenes
