/*
 * Checks the team catalogue: skills with bought upgrades added, upgrade costs, prices, categories,
 * and the answers for ids outside it. Team settings combine a fixed row with levels read from the
 * preference store, so tests either fill a temporary store or close it to see the bare row. The
 * category names at the end belong to the same ids that the teams are counted by.
 */
#include "game/progression/TeamsManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/CategoryManager.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <utility>
#include <variant>
#include <vector>

using eng::PlayerPrefs;

namespace {

struct SettingsCase {
    const char* name;
    int teamId;
    // Values are int or text, so that a case can also store the wrong type under an upgrade key.
    std::vector<std::pair<const char*, PlayerPrefs::Value>> stored;
    eng::Vec4 expected;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print a
// parameter, so it must stay in the same namespace as SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

// The expected vector holds power, time, aim and the owned flag. Team 5 has a base of 6, 4, 5, so
// a stored power level of 4 gives 10. Keys of teams 4 and 50 must not leak into team 5, and an id
// outside the catalogue starts from zeros but still gets its stored levels added.
const SettingsCase kSettingsCases[] = {
    {"BaseOnly", 5, {}, {6, 4, 5, 0}},
    {"BoughtPower", 5, {{"Team-5-PowerUp", 4}}, {10, 4, 5, 0}},
    {"AllThreeBought", 0, {{"Team-0-PowerUp", 1}, {"Team-0-TimeUp", 2}, {"Team-0-AimUp", 3}}, {3, 5, 8, 1}},
    {"OtherTeamsLevelsIgnored", 5, {{"Team-4-PowerUp", 4}, {"Team-50-PowerUp", 3}}, {6, 4, 5, 0}},
    {"LastTeam", 45, {{"Team-45-TimeUp", 5}}, {3, 10, 2, 1}},
    {"FantasyNotOwned", 38, {}, {5, 5, 5, 0}},
    {"TextUnderUpgradeKeyCountsNothing", 23, {{"Team-23-AimUp", std::string("3")}}, {5, 3, 7, 0}},
    {"PastTheEnd", 46, {}, {0, 0, 0, 0}},
    {"PastTheEndStillAddsStored", 46, {{"Team-46-AimUp", 2}}, {0, 0, 2, 0}},
    {"NegativeIdAddsStored", -1, {{"Team--1-PowerUp", 3}}, {3, 0, 0, 0}},
};

class TeamSettingsCase : public TempPrefs, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(TeamSettingsCase, AddsStoredLevelsToCatalogue) {
    const SettingsCase& c = GetParam();
    for (const auto& [key, value] : c.stored) {
        // get_if gives null when the variant holds text, which sends the value to the string
        // branch.
        if (const int* level = std::get_if<int>(&value)) {
            PlayerPrefs::setInt(key, *level);
        } else {
            PlayerPrefs::setString(key, std::get<std::string>(value));
        }
    }
    const eng::Vec4 s = TeamsManager::getTeamSettings(c.teamId);
    EXPECT_EQ(s, c.expected) << "got (" << s.x << ", " << s.y << ", " << s.z << ", " << s.w << ")";
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, TeamSettingsCase, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(TeamsManagerTest, SettingsWithoutStoreAreTheCatalogueRow) {
    // With the store closed there are no levels to add, so the base row must come back unchanged.
    PlayerPrefs::close();
    EXPECT_EQ(TeamsManager::getTeamSettings(13), (eng::Vec4{3, 4, 6, 0}));
}

TEST(TeamsManagerTest, UpgradeCostByCurrentLevel) {
    struct Cost {
        int level, coins, tokens;
    };
    // The token price is five times the next level: 5 at level 0, 25 at level 4, 50 at level 9. At
    // level 10, and outside the range, both prices are 0.
    for (const Cost& c : {Cost{-1, 0, 0}, Cost{0, 50, 5}, Cost{1, 100, 10}, Cost{4, 750, 25},
                          Cost{6, 2000, 35}, Cost{9, 10000, 50}, Cost{10, 0, 0}, Cost{11, 0, 0}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(TeamsManager::getTeamSkillUpgradePrice(c.level), c.coins);
        EXPECT_EQ(TeamsManager::getTeamSkillUpgradeToken(c.level), c.tokens);
    }
}

TEST(TeamsManagerTest, PriceAndCategoryFallBackOutsideTheCatalogue) {
    struct Row {
        int teamId, price, category;
    };
    // Ids -1, 46 and 1000 get the same price and category as team 0.
    for (const Row& r :
         {Row{-1, 125, 0}, Row{0, 125, 0}, Row{1, 1000, 1}, Row{36, 10000, 2}, Row{38, 20000, 2},
          Row{42, 10000, 1}, Row{45, 10000, 2}, Row{46, 125, 0}, Row{1000, 125, 0}}) {
        SCOPED_TRACE(r.teamId);
        EXPECT_EQ(TeamsManager::getTeamPrice(r.teamId), r.price);
        EXPECT_EQ(TeamsManager::getTeamCategoryId(r.teamId), r.category);
    }
}

// Whole-catalogue shape: every base skill leaves room to upgrade, and the counts the shops and
// the team browser page through.
TEST(TeamsManagerTest, CatalogueShape) {
    // Bought levels would be added to the skills, so the store is closed to measure the catalogue
    // itself.
    PlayerPrefs::close();
    int owned = 0;
    int perCategory[CategoryManager::availableCategories] = {};
    for (int id = 0; id < TeamsManager::teams; ++id) {
        SCOPED_TRACE(id);
        const eng::Vec4 s = TeamsManager::getTeamSettings(id);
        for (float skill : {s.x, s.y, s.z}) {
            EXPECT_GE(skill, 1);
            EXPECT_LE(skill, 10);
        }
        owned += s.w == 1 ? 1 : 0;
        const int category = TeamsManager::getTeamCategoryId(id);
        // These two assertions stop the test before a bad category could index outside
        // perCategory.
        ASSERT_GE(category, 0);
        ASSERT_LT(category, CategoryManager::availableCategories);
        ++perCategory[category];
    }
    EXPECT_EQ(owned, 23);
    // The three counts add up to 46, one for each id from 0 to 45.
    EXPECT_EQ(perCategory[0], 20);
    EXPECT_EQ(perCategory[1], 18);
    EXPECT_EQ(perCategory[2], 8);
}

TEST(CategoryManagerTest, NamesWithNationalsAsFallback) {
    struct Name {
        int id;
        const char* name;
    };
    for (const Name& n : {Name{0, "Nationals"}, Name{1, "Clubs"}, Name{2, "Fantasy"}, Name{3, "Nationals"},
                          Name{7, "Nationals"}, Name{-1, "Nationals"}}) {
        SCOPED_TRACE(n.id);
        EXPECT_EQ(CategoryManager::getCategoryName(n.id), n.name);
    }
}

} // namespace
