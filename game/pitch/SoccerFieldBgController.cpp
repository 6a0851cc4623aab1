#include "game/pitch/SoccerFieldBgController.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumChoice.h"

void SoccerFieldBgController::start() {
    if (availableFields.empty()) {
        return;
    }
    randomFieldId = eng::Random::range(0, static_cast<int>(availableFields.size()) - 1);
    selectedFieldId = chooseStadiumEntry(randomFieldId, availableFields.size(), "Pitch surface");
    if (auto* renderer = gameObject().getComponent<eng::MeshRenderer>()) {
        renderer->material = availableFields[static_cast<size_t>(selectedFieldId)];
    }
}
