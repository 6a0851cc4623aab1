#pragma once

namespace scenes {

// The shop hub and the team, formation and stadium shops.
void buildShopScene();
void buildShopTeamScene();
void buildShopFormationScene();
void buildShopStadiumScene();

} // namespace scenes
