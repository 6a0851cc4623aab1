#pragma once

#include "engine/core/Math.h"

class CoinMeter;

namespace eng {
class GameObject;
}

namespace scenes {

// The match summary beside the result panel, shown with it: statistics, experience, coins, the
// league rule banner and the card reward. Placed `offsetX` world units to the right of the panel.
void buildGameSummary(eng::GameObject* resultPanel, float offsetX);

// The player's coin balance in a summary's corner, where the won coins fly to.
CoinMeter* buildCoinMeter(eng::GameObject* parent, eng::Vec3 position);

} // namespace scenes
