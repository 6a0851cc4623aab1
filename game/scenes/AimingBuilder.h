#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The aiming graphics shared by the human units and the finger markers.
void buildAimingGraphics();

} // namespace scenes
