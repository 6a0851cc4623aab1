/*
 * Shows a team's flag and its power, time and aim levels, cut to whole numbers, next to the shared
 * price and state; the 1000 must match the team shop's indexBase.
 */
#include "game/shop/ShopItemProperties.h"

#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/progression/TeamsManager.h"

void ShopItemProperties::start() {
    if (auto* flag = flagUI ? flagUI->getComponent<eng::Renderer>() : nullptr) {
        flag->material = flagMat;
    }
    ShopButton::start();
    const eng::Vec4 skills = TeamsManager::getTeamSettings(itemIndex - 1000);
    shoptext::set(powerUI, eng::cat(static_cast<int>(skills.x)));
    shoptext::set(timeUI, eng::cat(static_cast<int>(skills.y)));
    shoptext::set(aimUI, eng::cat(static_cast<int>(skills.z)));
}
