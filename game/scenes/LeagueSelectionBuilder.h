#pragma once

namespace scenes {

// "LeagueSelection": the strip of league cards, the coin balance and the way back.
void buildLeagueSelectionScene();

} // namespace scenes
