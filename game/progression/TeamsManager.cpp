/*
 * Answers questions about a team by joining a constant table, indexed by team id, with the skill
 * levels bought for that team in the preference store. Nothing is cached, so a newly stored level
 * shows in the next settings call. Upgrade costs depend only on the level passed in, not on the
 * team, and ids or levels outside their table get fixed fallback values instead of an out-of-range
 * read.
 */
#include "game/progression/TeamsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

#include <array>

namespace {

struct TeamRow {
    int power;
    int time;
    int aim;
    bool ownedFromStart;
    int price;
    int category;
};

// A row's position is its team id, and bought levels are stored under that id. Inserting or
// reordering rows would therefore hand those levels to other teams. Too few rows would still
// compile, leaving the rest zero.
constexpr std::array<TeamRow, TeamsManager::teams> kCatalogue{{
    {2, 3, 5, true, 125, 0},    {4, 4, 4, false, 1000, 1},  {3, 4, 3, true, 125, 0},
    {4, 5, 4, false, 5000, 1},  {2, 3, 4, true, 125, 0},    {6, 4, 5, false, 10000, 1},
    {2, 3, 3, true, 125, 0},    {5, 4, 4, false, 7000, 1},  {5, 3, 2, true, 125, 0},
    {4, 4, 3, false, 3000, 1},  {3, 3, 3, true, 125, 0},    {5, 4, 3, false, 1000, 1},
    {2, 4, 4, true, 125, 0},    {3, 4, 6, false, 3000, 1},  {2, 4, 3, true, 125, 0},
    {2, 5, 3, false, 500, 1},   {1, 3, 4, true, 125, 0},    {1, 5, 4, false, 500, 1},
    {1, 4, 4, true, 125, 0},    {5, 4, 5, false, 7000, 1},  {2, 3, 4, true, 125, 0},
    {4, 5, 5, false, 5000, 1},  {2, 3, 3, true, 125, 0},    {5, 3, 7, false, 7000, 1},
    {2, 4, 4, true, 125, 0},    {3, 5, 5, false, 5000, 1},  {2, 4, 2, true, 125, 0},
    {4, 5, 6, false, 10000, 1}, {1, 4, 3, true, 125, 0},    {2, 4, 5, false, 3000, 1},
    {2, 4, 4, true, 125, 0},    {5, 6, 2, false, 3000, 1},  {5, 3, 2, true, 125, 0},
    {2, 5, 4, true, 125, 0},    {3, 3, 3, true, 125, 0},    {4, 2, 3, true, 125, 0},
    {5, 1, 2, false, 10000, 2}, {4, 5, 5, false, 15000, 2}, {5, 5, 5, false, 20000, 2},
    {3, 5, 4, true, 125, 2},    {5, 4, 4, false, 10000, 2}, {4, 4, 2, true, 125, 2},
    {5, 3, 5, false, 10000, 1}, {4, 5, 4, false, 10000, 1}, {4, 4, 4, false, 10000, 2},
    {3, 5, 2, true, 10000, 2},
}};

// Entry n is the price of going from level n to n + 1, so level 9 pays 10000 and level 10 finds
// nothing for sale.
constexpr std::array<int, 10> kUpgradeCoins{50, 100, 250, 500, 750, 1000, 2000, 5000, 7000, 10000};

constexpr int kDefaultPrice = 125;
constexpr int kDefaultCategory = 0;

bool inCatalogue(int teamId) {
    return teamId >= 0 && teamId < TeamsManager::teams;
}

bool sellsLevel(int level) {
    return level >= 0 && level < static_cast<int>(kUpgradeCoins.size());
}

} // namespace

eng::Vec4 TeamsManager::getTeamSettings(int teamId) {
    eng::Vec4 settings;
    if (inCatalogue(teamId)) {
        const TeamRow& row = kCatalogue[static_cast<size_t>(teamId)];
        settings = {static_cast<float>(row.power), static_cast<float>(row.time), static_cast<float>(row.aim),
                    row.ownedFromStart ? 1.0f : 0.0f};
    }
    // Added outside the catalogue check, so it runs for every id. Team 0 with two bought power
    // levels gets 2 + 2 = 4.
    settings.x += static_cast<float>(eng::PlayerPrefs::getInt(prefkeys::teamPowerUp(teamId)));
    settings.y += static_cast<float>(eng::PlayerPrefs::getInt(prefkeys::teamTimeUp(teamId)));
    settings.z += static_cast<float>(eng::PlayerPrefs::getInt(prefkeys::teamAimUp(teamId)));
    return settings;
}

int TeamsManager::getTeamSkillUpgradePrice(int currentSkillLevel) {
    return sellsLevel(currentSkillLevel) ? kUpgradeCoins[static_cast<size_t>(currentSkillLevel)] : 0;
}

int TeamsManager::getTeamSkillUpgradeToken(int currentSkillLevel) {
    // Rises by 5 per level: 5 tokens at level 0, 50 at level 9.
    return sellsLevel(currentSkillLevel) ? 5 * currentSkillLevel + 5 : 0;
}

int TeamsManager::getTeamPrice(int teamId) {
    return inCatalogue(teamId) ? kCatalogue[static_cast<size_t>(teamId)].price : kDefaultPrice;
}

int TeamsManager::getTeamCategoryId(int teamId) {
    return inCatalogue(teamId) ? kCatalogue[static_cast<size_t>(teamId)].category : kDefaultCategory;
}
