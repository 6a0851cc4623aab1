#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "game/pitch/UnitFigure.h"

#include <vector>

namespace eng {
class GameObject;
}

// Dresses the main menu's character once, on its first frame: a random face and uniform on the
// body (its first and second material), a random hair shape and hair colour.
class MenuCharacterRandomizer : public eng::Behaviour {
  public:
    eng::GameObject* modelBody = nullptr; // material slots as UnitFigure names them
    eng::GameObject* modelHair = nullptr;
    std::vector<eng::Material> availableUniforms;
    std::vector<eng::Material> availableFaces;
    std::vector<eng::Material> availableHairColors;
    std::vector<HairModel> availableHairModels;

    void start() override;
};
