#include "game/pitch/SoccerFieldMeshController.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumChoice.h"

void SoccerFieldMeshController::start() {
    if (availableStadiums.empty()) {
        return;
    }
    randomFieldId = eng::Random::range(0, static_cast<int>(availableStadiums.size()) - 1);
    selectedFieldId = chooseStadiumEntry(randomFieldId, availableStadiums.size(), "Stadium model");
    if (auto* renderer = gameObject().getComponent<eng::MeshRenderer>()) {
        const StadiumObject& stadium = availableStadiums[static_cast<size_t>(selectedFieldId)];
        renderer->customMesh = stadium.stadiumMesh;
        renderer->material = stadium.stadiumMaterial;
    }
}
