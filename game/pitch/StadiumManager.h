#pragma once

#include "engine/core/Math.h"

// The fixed table of the stadiums a match can be dressed with: whether each is owned from the start
// and its price in the stadium shop.
class StadiumManager {
  public:
    static constexpr int stadiums = 10;

    // x = 1 when owned from the start, else 0; y = price in coins; z = 0. Ids outside the table read
    // as owned, at 1200 coins.
    static eng::Vec3 getStadiumSettings(int stadiumId);
    // Owned from the start or bought in the stadium shop ("shopStadium-" + id holds 1).
    static bool isStadiumAvailable(int stadiumId);
};
