#pragma once

namespace eng {
class GameObject;
}

namespace scenes {

// Both human teams, the computer team, and the line-up and computer-opponent objects. The match
// controller switches off the units its mode does not use.
void buildTeams(int unitsPerSide = 5);

} // namespace scenes
