#pragma once

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/pitch/CppController.h"

#include <vector>

// Swaps in the custom figure models of a team: each model marked for `teamId` replaces the figure
// of the unit at its line-up place. Works for any unit controller with `modelObject` and `animator`.
template <typename UnitController>
void placeCustomUnitModels(const std::vector<eng::GameObject*>& prefabs, int teamId,
                           const std::vector<eng::GameObject*>& team) {
    for (eng::GameObject* prefab : prefabs) {
        const auto* marker = prefab ? prefab->getComponent<CppController>() : nullptr;
        if (!marker || marker->teamIndex != teamId) {
            continue;
        }
        if (marker->unitPosition < 0 || static_cast<size_t>(marker->unitPosition) >= team.size()) {
            eng::Log::warning(eng::cat("Special model ", prefab->name(), " replaces line-up place ",
                                       marker->unitPosition, " of a team of ", team.size(), "; left out"));
            continue;
        }
        eng::GameObject& unit = *team[static_cast<size_t>(marker->unitPosition)];
        auto* controller = unit.getComponent<UnitController>();
        if (!controller || !controller->modelObject) {
            eng::Log::warning("Special model " + prefab->name() + " has no figure to replace on " +
                              unit.name());
            continue;
        }
        eng::GameObject* copy =
            eng::Prefabs::instantiate(prefab->name(), {0, 0, -1}, eng::Quat::euler(0, 90, 270));
        if (!copy) {
            continue;
        }
        // It stands where the figure it replaces stood, at that figure's size.
        const eng::Transform& replaced = controller->modelObject->transform();
        copy->setName("CustomPlayerModel");
        copy->transform().setParent(&unit.transform());
        copy->transform().setLocalPosition(replaced.localPosition());
        copy->transform().setLocalScale(replaced.localScale());
        controller->modelObject->setActive(false);
        controller->modelObject = copy;
        controller->animator = copy->getComponent<eng::Animator>();
    }
}
