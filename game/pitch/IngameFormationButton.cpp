/*
 * Sets up one formation button from its id, leaving the collider on only when the formation is
 * available.
 */
#include "game/pitch/IngameFormationButton.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/FormationManager.h"

void IngameFormationButton::start() {
    if (formationLabel) {
        formationLabel->text = FormationManager::getFormationString(formationButtonID);
    }
    // Read once at start; an unknown id shows formation 0's label but stays locked.
    bool available = FormationManager::isFormationAvailable(formationButtonID);
    if (lockIcon) {
        lockIcon->setActive(!available);
    }
    if (auto* collider = gameObject().getComponent<eng::BoxCollider>()) {
        collider->enabled = available;
    }
}
