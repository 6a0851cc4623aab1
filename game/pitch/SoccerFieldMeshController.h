#pragma once

#include "engine/scene/Behaviour.h"
#include "game/pitch/StadiumObject.h"

#include <vector>

// Puts the chosen stadium's model round the pitch when the match starts.
class SoccerFieldMeshController : public eng::Behaviour {
  public:
    std::vector<StadiumObject> availableStadiums; // by stadium id
    int randomFieldId = 0;
    int selectedFieldId = 0;

    void start() override;
};
