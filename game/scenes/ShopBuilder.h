#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace scenes {

// What the shop screens show at the top: the screen's camera, its title, "Btn-Back" (tagged
// `backTag` for screens that match tags) and the coin balance, which is returned.
eng::GameObject* shopHeader(const std::string& title, const char* titleKey, const std::string& backTag);

// The shop hub and the team, formation and stadium shops.
void buildShopScene();
void buildShopTeamScene();
void buildShopFormationScene();
void buildShopStadiumScene();

} // namespace scenes
