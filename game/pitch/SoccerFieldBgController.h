#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <vector>

// Puts the chosen stadium's grass on the pitch surface when the match starts.
class SoccerFieldBgController : public eng::Behaviour {
  public:
    std::vector<eng::Material> availableFields; // by stadium id
    int randomFieldId = 0;
    int selectedFieldId = 0;

    void start() override;
};
