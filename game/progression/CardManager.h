#pragma once

#include "engine/core/Math.h"

// The three card packs: price, tokens in each, and the random split of a pack's tokens over
// power, time and aim.
class CardManager {
  public:
    static constexpr int cards = 3;

    // (price in coins, total tokens); an unknown id gets pack 0's settings.
    static eng::Vec2 getCardPackSettings(int id);
    // (power, time, aim) of one pack: a fresh random split; an unknown id gets (5, 5, 5).
    static eng::Vec3 getCardPackTokens(int id);
    // Three whole numbers of at least 1 that add up to `totalAmount` (at least 3).
    static eng::Vec3 generateRandomToken(int totalAmount);
    // Cards shown for a pack: one for every pack.
    static int getCardPackAmount(int id);
};
