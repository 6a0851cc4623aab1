#pragma once

#include <cstddef>

struct StadiumChoice {
    int randomId;   // a uniform draw over the list
    int selectedId; // what dresses this match
};

// Which entry of a stadium list dresses this match: the stored "GameStadium", or in a tournament a
// random one (each dressing behaviour draws its own). A stored id outside the list reads as the first
// entry, with a warning, so a bad profile value never indexes past the list.
StadiumChoice chooseStadiumEntry(std::size_t listSize);
