#pragma once

// The match scenes: "Game-c#" for ordinary matches and "Penalty-c#" for the shoot-out.
namespace scenes {

void buildGameScene();
void buildPenaltyScene();

} // namespace scenes
