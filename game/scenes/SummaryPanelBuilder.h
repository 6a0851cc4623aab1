#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The match summary beside the result panel, shown with it: statistics, experience, coins, the
// league rule banner and the card reward. Placed `offsetX` world units to the right of the panel.
void buildGameSummary(eng::GameObject* resultPanel, float offsetX);

} // namespace scenes
