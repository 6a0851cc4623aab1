/*
 * Compares chosen rows of the league tables with their expected values, and checks that ids
 * outside the table get a fallback row.
 */
#include "game/progression/LeaguesManager.h"

#include <gtest/gtest.h>

TEST(LeaguesManager, TableRowsAndUnknownIds) {
    struct Case {
        int id;
        // Prize, entry fee and match time: league 3 has 500, 200 and 150. Ids 9 and -1 share a
        // fallback that differs from league 0.
        eng::Vec3 settings;
        eng::Vec2 rewards;
    };
    const Case cases[] = {
        {0, {30, 0, 120}, {0, 1}},      {3, {500, 200, 150}, {0, 2}}, {5, {1500, 500, 90}, {1, 1}},
        {8, {5000, 2000, 120}, {2, 1}}, {9, {100, 50, 120}, {0, 1}},  {-1, {100, 50, 120}, {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaguesManager::getLeaguesSettings(c.id), c.settings) << c.id;
        EXPECT_EQ(LeaguesManager::getLeaguesCardRewards(c.id), c.rewards) << c.id;
    }
}
