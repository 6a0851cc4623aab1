#pragma once

namespace scenes {

// "Tournament-c#": the eight-team bracket with its start and exit buttons.
void buildTournamentScene();

} // namespace scenes
