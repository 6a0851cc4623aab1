#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// The sun of the match scenes, with its shadow switch; build it before the pieces so their shadows
// can follow it.
void buildSun();
// Gives a piece's shadow disc the behaviour that lays it under the sun (when the scene has one).
void followSun(eng::GameObject* shadow, eng::GameObject* caster, float height);
// The finger that shows a new player how to flick, with its dotted line.
void buildFingerTutorial();

} // namespace scenes
