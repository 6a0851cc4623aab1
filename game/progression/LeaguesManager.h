#pragma once

#include "engine/core/Math.h"

// The fixed league table: prize, entry fee, match clock and card reward of each of the nine leagues.
class LeaguesManager {
  public:
    static constexpr int totalLeagues = 9;

    // (prize in coins, entry fee in coins, match clock in seconds); an unknown id gets (100, 50, 120).
    static eng::Vec3 getLeaguesSettings(int id);
    // (card pack type, number of packs); an unknown id gets (0, 1).
    static eng::Vec2 getLeaguesCardRewards(int id);
};
