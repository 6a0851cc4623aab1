/*
 * Replaces the standard menu figure with a copy of a randomly picked prefab, placed under this
 * object, and sets the logo from the team on that prefab. An empty list or a null entry returns
 * early and leaves the standard figure in place.
 */
#include "game/shell/MenuCharacterSelector.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "game/pitch/CppController.h"

void MenuCharacterSelector::start() {
    // max keeps the upper bound at 0 for an empty list, where size minus 1 would be -1.
    randomFlagIndex = eng::Random::range(0, std::max(0, static_cast<int>(customUnitPrefabs.size()) - 1));
    if (customUnitPrefabs.empty()) {
        return;
    }
    eng::GameObject* chosen = customUnitPrefabs[static_cast<size_t>(randomFlagIndex)];
    if (!chosen) {
        return;
    }
    // looked up first: it may sit on the head that is about to be hidden
    eng::GameObject* cap = eng::GameObject::find("Cap_01");
    for (eng::GameObject* standard : {playerBody, playerHead}) {
        if (standard) {
            standard->setActive(false);
        }
    }
    eng::GameObject* copy =
        eng::Prefabs::instantiate(chosen->name(), {0, 0, -1}, eng::Quat::angleAxis(220, {0, 1, 0}));
    if (!copy) {
        return;
    }
    copy->setName("CustomPlayerModel");
    // Parented first, because local position and scale are measured from the parent.
    copy->transform().setParent(&transform());
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalScale({1, 1, 1});
    copy->addComponent<MenuFigurePose>()->motion = playerMenuAnim;
    const auto* marker = chosen->getComponent<CppController>();
    // Without a CppController the team is -1, which fails the range test below, so the logo keeps
    // its material and a warning is logged.
    const int team = marker ? marker->teamIndex : -1;
    if (gameLogo && team >= 0 && static_cast<size_t>(team) < availableTeamLogos.size()) {
        if (auto* logo = gameLogo->getComponent<eng::Renderer>()) {
            logo->material = availableTeamLogos[static_cast<size_t>(team)];
        }
    } else if (gameLogo) {
        eng::Log::warning(eng::cat("Menu model ", chosen->name(), " has no team badge for team ", team));
    }
    if (cap) {
        cap->setActive(false);
    }
}
