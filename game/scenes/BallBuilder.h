#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The match ball, tagged "ball", on its kick-off spot.
eng::GameObject* buildBall();

} // namespace scenes
