#pragma once

namespace scenes {

// "TeamUpgrade": one team's three skill bars and their buy buttons.
void buildTeamUpgradeScene();

} // namespace scenes
