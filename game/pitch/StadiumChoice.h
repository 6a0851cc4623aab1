#pragma once

#include <cstddef>
#include <string>

// Which entry of a stadium list dresses this match: the stored "GameStadium", or in a tournament
// `randomId` (each dressing behaviour draws its own). A stored id outside the list falls back to the
// first entry with a warning naming `what`, so a bad profile value never indexes past the list.
int chooseStadiumEntry(int randomId, std::size_t listSize, const std::string& what);
