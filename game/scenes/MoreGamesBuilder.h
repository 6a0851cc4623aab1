#pragma once

namespace scenes {

// "MoreGames": the game's store page and web site, rating, sharing, and the way back.
void buildMoreGamesScene();

} // namespace scenes
