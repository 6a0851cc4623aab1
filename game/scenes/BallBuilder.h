#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

inline constexpr float ballDiameter = 0.8f;

// The match ball, tagged "ball", on its kick-off spot: body, look, trail, sounds and behaviour.
eng::GameObject* buildBall();

} // namespace scenes
