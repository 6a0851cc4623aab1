/*
 * Checks how win counters become XP, and XP becomes a level with its lower and upper threshold.
 * getXpStep returns the level but leaves the thresholds in static fields, and getCurrentLevel also
 * fills the static level and XP from the stored counters. These statics outlive a single test, so
 * expected values are read right after the call that sets them.
 */
#include "game/progression/XpManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <climits>

TEST(XpManager, LevelBoundsIncludeTheLowerAndExcludeTheUpperThreshold) {
    struct Case {
        int xp;
        int level;
        float prev;
        float next;
    };
    // A threshold belongs to the level it opens: 999 is level 1 and 1000 is level 2. From 55000 on
    // each level is 11000 wide, so 66000 opens level 13. Negative XP counts as level 1.
    const Case cases[] = {
        {-50, 1, 0, 1000},         {0, 1, 0, 1000},           {999, 1, 0, 1000},
        {1000, 2, 1000, 2500},     {2499, 2, 1000, 2500},     {2500, 3, 2500, 4500},
        {4500, 4, 4500, 7000},     {7000, 5, 7000, 10000},    {10000, 6, 10000, 15000},
        {15000, 7, 15000, 21000},  {21000, 8, 21000, 27000},  {27000, 9, 27000, 35000},
        {35000, 10, 35000, 44000}, {44000, 11, 44000, 55000}, {54999, 11, 44000, 55000},
        {55000, 12, 55000, 66000}, {65999, 12, 55000, 66000}, {66000, 13, 66000, 77000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        EXPECT_EQ(XpManager::getXpStep(c.xp), c.level);
        EXPECT_EQ(XpManager::prevStep, c.prev);
        EXPECT_EQ(XpManager::nextStep, c.next);
    }
}

TEST(XpManager, LargestXpStillHasBoundingSteps) {
    const int level = XpManager::getXpStep(INT_MAX);
    // 2147428647 divided by 11000 is 195220 whole steps, which gives level 195232.
    EXPECT_EQ(level, 12 + (INT_MAX - 55000) / 11000);
    EXPECT_LE(XpManager::prevStep, static_cast<float>(INT_MAX));
    // The upper threshold here is 2147486000, more than an int can hold, so the steps are kept as
    // floats.
    EXPECT_GT(XpManager::nextStep, XpManager::prevStep);
}

TEST(XpManager, XpFromWinCounters) {
    struct Case {
        int normal;
        int tournament;
        int cups;
        int xp;
    };
    // A normal win gives 350, a tournament win 150 and a cup 700, so 3, 3 and 1 make 1050 + 450 +
    // 700 = 2200. The last row would overflow an int and must stop at the largest one.
    const Case cases[] = {
        {0, 0, 0, 0},
        {3, 0, 0, 1050},
        {5, 5, 0, 2500},
        {3, 3, 1, 2200}, // one won tournament: three won matches and the cup
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal << "/" << c.tournament << "/" << c.cups);
        EXPECT_EQ(XpManager::xpFromWins(c.normal, c.tournament, c.cups), c.xp);
    }
}

TEST(XpManager, NegativeCounterCountsAsNoneWithWarning) {
    eng::Log::clear();
    // Counted as it stands, -4 would take 600 XP away; counted as 0, it leaves 1400.
    EXPECT_EQ(XpManager::xpFromWins(2, -4, 1), 2 * 350 + 700);
    EXPECT_TRUE(eng::Log::contains("Negative win counter PlayerTournamentWins = -4; counted as 0"));
}

TEST(XpManager, ProgressWithinTheLevel) {
    EXPECT_FLOAT_EQ(XpManager::getLevelProgress(0), 0);
    // 1050 XP is 50 into level 2, which runs from 1000 to 2500. At 2500 the next level begins, so
    // progress returns to 0.
    EXPECT_FLOAT_EQ(XpManager::getLevelProgress(1050), 50.0f / 1500.0f);
    EXPECT_FLOAT_EQ(XpManager::getLevelProgress(2500), 0);
    EXPECT_LT(XpManager::getLevelProgress(2499), 1);
    EXPECT_FLOAT_EQ(XpManager::getLevelProgress(60500), 0.5f);
}

class XpManagerStored : public TempPrefs {};

TEST_F(XpManagerStored, CurrentLevelFromTheStoredCounters) {
    struct Case {
        int normal;
        int tournament;
        int cups;
        eng::Vec3 result; // level, XP, next threshold
        float prev;
    };
    const Case cases[] = {
        {0, 0, 0, {1, 0, 1000}, 0},
        {3, 0, 0, {2, 1050, 2500}, 1000},
        {5, 5, 0, {3, 2500, 4500}, 2500},
        {3, 3, 1, {2, 2200, 2500}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal << "/" << c.tournament << "/" << c.cups);
        eng::PlayerPrefs::setInt(prefkeys::PlayerNormalWins, c.normal);
        eng::PlayerPrefs::setInt(prefkeys::PlayerTournamentWins, c.tournament);
        eng::PlayerPrefs::setInt(prefkeys::PlayerTournamentCup, c.cups);
        // Must come before the four checks of the static fields, as this call fills them.
        EXPECT_EQ(XpManager::getCurrentLevel(), c.result);
        EXPECT_EQ(XpManager::playerLevel, static_cast<int>(c.result.x));
        EXPECT_EQ(XpManager::playerXP, static_cast<int>(c.result.y));
        EXPECT_EQ(XpManager::nextStep, c.result.z);
        EXPECT_EQ(XpManager::prevStep, c.prev);
    }
}

TEST_F(XpManagerStored, ComponentComputesWhenItsSceneIsBuilt) {
    eng::Engine engine;
    // The scene holds nothing but the component, so the values below can come only from its own
    // start.
    eng::SceneManager::registerScene("Menu-c#", 1,
                                     [] { eng::GameObject::create("XpManager")->addComponent<XpManager>(); });
    eng::PlayerPrefs::setInt(prefkeys::PlayerNormalWins, 30);
    // Earlier tests leave values in these statics; they are reset so that old results cannot
    // satisfy the checks.
    XpManager::playerXP = 0;
    XpManager::playerLevel = 1;
    XpManager::prevStep = 0;
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    // 30 normal wins at 350 each make 10500, just past the 10000 that opens level 6.
    EXPECT_EQ(XpManager::playerXP, 10500);
    EXPECT_EQ(XpManager::playerLevel, 6);
    EXPECT_EQ(XpManager::prevStep, 10000);
}
