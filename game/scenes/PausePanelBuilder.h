#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The pause handler on the pause button, and the panels it opens (pause, rematch).
void buildPausePanels(eng::GameObject* pauseButton);

} // namespace scenes
