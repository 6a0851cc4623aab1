/*
 * Picks one entry of the field list through chooseStadiumEntry and makes it the renderer's
 * material; an empty list leaves the ids and the renderer untouched.
 */
#include "game/pitch/SoccerFieldBgController.h"

#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumChoice.h"

void SoccerFieldBgController::start() {
    if (availableFields.empty()) {
        return;
    }
    StadiumChoice choice = chooseStadiumEntry(availableFields.size());
    randomFieldId = choice.randomId;
    selectedFieldId = choice.selectedId;
    if (auto* renderer = gameObject().getComponent<eng::MeshRenderer>()) {
        renderer->material = availableFields[static_cast<size_t>(selectedFieldId)];
    }
}
