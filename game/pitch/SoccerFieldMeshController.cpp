/*
 * Makes its own stadium choice on start and takes mesh and material from the same entry, so the
 * two match; an empty list leaves the renderer as it was.
 */
#include "game/pitch/SoccerFieldMeshController.h"

#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumChoice.h"

void SoccerFieldMeshController::start() {
    if (availableStadiums.empty()) {
        return;
    }
    StadiumChoice choice = chooseStadiumEntry(availableStadiums.size());
    randomFieldId = choice.randomId;
    selectedFieldId = choice.selectedId;
    if (auto* renderer = gameObject().getComponent<eng::MeshRenderer>()) {
        const StadiumObject& stadium = availableStadiums[static_cast<size_t>(selectedFieldId)];
        renderer->customMesh = stadium.stadiumMesh;
        renderer->material = stadium.stadiumMaterial;
    }
}
