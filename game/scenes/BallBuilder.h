#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The match ball, tagged "ball", on its kick-off spot: body, look, trail, sounds and behaviour.
eng::GameObject* buildBall();

} // namespace scenes
