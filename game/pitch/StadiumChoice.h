#pragma once

#include <cstddef>
#include <string>

struct StadiumChoice {
    int randomId;   // a uniform draw over the list
    int selectedId; // what dresses this match
};

// Which entry of a stadium list dresses this match: the stored "GameStadium", or in a tournament a
// random one (each dressing behaviour draws its own). A stored id outside the list falls back to the
// first entry with a warning naming `what`, so a bad profile value never indexes past the list.
StadiumChoice chooseStadiumEntry(std::size_t listSize, const std::string& what);
